// The calendar popup: opened by F4, Alt+Down and the drop-down button, a date picked in the
// hosted calendar, commit and cancel, the focus watch, and the calendars that cannot be created.
#include "date_window_fixture.h"
#include "testsupport/today.h"

#include <QCalendarWidget>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

namespace {

using namespace datetest;

// Fixture for the calendar popup tests. Its helpers set the calendar format, reach the hosted
// calendar through the CalendarControl property, click days in the popup's first month, and wait
// until Qt itself reports an activation or a focus change, because the window system hands
// activation over asynchronously.
class Popup : public Window
{
protected:
    void withCalendar(SHORT format)
    {
        // The events are cleared after the format is put, so each count a test asserts covers only
        // what the test does after choosing its calendar.
        put(DISPID_LD_CalendarFormat, Variant::i2(format));
        events.clear();
    }
    com::ComPtr<IDispatch> calendar()
    {
        // An empty pointer comes back whenever the property holds anything but VT_DISPATCH, so
        // callers must not assume a calendar exists.
        Variant v = get(DISPID_LD_CalendarControl);
        return v.vt == VT_DISPATCH ? com::ComPtr<IDispatch>(v.pdispVal) : com::ComPtr<IDispatch>();
    }
    double calendarValue(DISPID valueId)
    {
        Variant v;
        // The tests pass id 7 for the one-piece formats 1 to 3 and id 1 for the formats 4 to 6, as
        // the EveryCalendarFormat table shows. A failed get is only recorded by the EXPECT, and
        // the function still returns whatever the conversion gives.
        EXPECT_EQ(com::dispGet(calendar().get(), valueId, &v), S_OK);
        return com::variantToDouble(v);
    }
    // Both helpers tolerate a missing popup: the first returns null and the second returns 0
    // months, so they can be used after the popup is gone.
    QWindow *popupWindow() const { return popup() ? popup()->windowHandle() : nullptr; }
    // Each month the popup shows is its own QCalendarWidget child, so counting them gives 1, 3 or
    // 6 for the formats that open.
    int monthsShown() const { return popup() ? int(popup()->findChildren<QCalendarWidget *>().size()) : 0; }
    // Clicks a day of the first month shown in the popup.
    void clickDay(const QDate &d)
    {
        QWidget *p = popup();
        ASSERT_NE(p, nullptr);
        // Only the calendar named lzCalendarMonth0 is searched, so a day in a later month of a
        // multi-month popup cannot be clicked with this helper.
        auto *cal = p->findChild<QCalendarWidget *>(QStringLiteral("lzCalendarMonth0"));
        ASSERT_NE(cal, nullptr);
        auto *view = cal->findChild<QTableView *>();
        const QDate first(d.year(), d.month(), 1);
        // Weeks from Sunday; a month that begins on a Sunday starts in the second row.
        const int offset = first.dayOfWeek() % 7 == 0 ? 7 : first.dayOfWeek() % 7;
        // Worked example: June 2031 begins on a Sunday, so the offset is 7 and June 20 gives index
        // 7 + 19 = 26, which is row 3, column 5 (a Friday). July 2031 begins on a Tuesday, so the
        // offset is 2 and July 3 gives index 4, which is row 0, column 4.
        const int index = offset + d.day() - 1;
        const QRect cell = view->visualRect(view->model()->index(index / 7, index % 7));
        // The cell centre is mapped from the view's viewport into the popup's coordinates because
        // the click is sent to the popup's own window, not to the view.
        QTest::mouseClick(popupWindow(), Qt::LeftButton, {}, view->viewport()->mapTo(p, cell.center()));
    }
    // On an X server the window system hands the activation back and forth in its own time:
    // these wait until Qt itself has made the window active or given the field the focus.
    static bool qtActivates(QWidget *w)
    {
        // This waits for Qt's own notion of the active window, with qWaitFor's default timeout. A
        // window the window system has activated but Qt has not yet processed does not count.
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    bool backOnTheField()
    {
        // This polls until the control has the focus again. It returns false if the focus never
        // comes back within the timeout.
        return QTest::qWaitFor([this] { return control()->hasFocus(); });
    }
    // A click on the field once the host window is active, and until the field has the focus
    // (a popup closed just before hands the activation back in the window system's own time).
    void clickInActive()
    {
        // The helper first gives the host a chance to become active on its own. It asks for
        // activation only if that wait fails, so a pending hand-back from a just-closed popup is
        // not disturbed by a second request.
        if (QApplication::activeWindow() != &host && !qtActivates(&host)) {
            host.activateWindow();
            ASSERT_TRUE(qtActivates(&host));
        }
        clickIn();
        // The click alone is not enough: both conditions are awaited together, so the callers' key
        // presses reach the field rather than a window that is still losing activation.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &host && control()->hasFocus(); }));
    }
    void openWithF4()
    {
        clickInActive();
        // The events are cleared after the click, so the focus events of getting onto the field
        // are not counted against the opening.
        events.clear();
        key(Qt::Key_F4);
        ASSERT_NE(popup(), nullptr);
        ASSERT_TRUE(popup()->isVisible());
        // Callers may send keys to popupWindow() right after this, which works only once Qt has
        // made the popup the active window.
        ASSERT_TRUE(qtActivates(popup()));
    }
    // Holds the focus watch back (as a busy machine may) or lets it run again.
    void holdWatch(bool hold)
    {
        // The watch is the QTimer named lzCalendarTimer inside the popup. Stopping it means no
        // tick can close or cancel the popup until start() is called. A missing timer aborts the
        // calling test through the ASSERT.
        auto *timer = popup()->findChild<QTimer *>(QStringLiteral("lzCalendarTimer"));
        ASSERT_NE(timer, nullptr);
        if (hold)
            timer->stop();
        else
            timer->start();
    }
    void closeAndSettle()
    {
        // This runs one tick and then lets the loop settle. A close that the watch performs on its
        // next tick, and the focus hand-back after it, have then happened before the caller checks
        // anything.
        tick();
        settle();
    }
};

TEST_F(Popup, FourOpensTheCalendarUnderTheFieldWithTheValue)
{
    withCalendar(1);
    openWithF4();
    EXPECT_EQ(count(DISPID_LDE_BeforeOpenCalendar), 1);
    // Moving the focus into the control's own popup must not look like the field losing it.
    EXPECT_EQ(count(DISPID_LDE_BeforeLostFocus), 0) << "the focus went into the control's own popup";
    EXPECT_EQ(count(DISPID_LDE_LostFocusEvent), 0);
    const QRect field(control()->mapToGlobal(QPoint(0, 0)), control()->size());
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first pixel row directly under
    // the field. The popup must start there, flush with the field's left edge.
    EXPECT_EQ(popup()->y(), field.bottom() + 1);
    EXPECT_EQ(popup()->x(), field.left());
    EXPECT_EQ(calendarValue(7), oleDate(2031, 6, 15));
    EXPECT_EQ(monthsShown(), 1);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(popup()->isAncestorOf(focus)) << "the calendar has the focus";
}

TEST_F(Popup, PickingADayCommitsIt)
{
    withCalendar(1);
    openWithF4();
    // The watch is held so that a slow click cannot overlap the tick that closes the popup.
    holdWatch(true);
    clickDay(QDate(2031, 6, 20));
    // With the watch stopped, the click on the day has not closed the popup yet. This proves that
    // the commit waits for a tick.
    EXPECT_TRUE(popup()->isVisible()) << "closed by the next tick";
    holdWatch(false);
    closeAndSettle();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(value(), oleDate(2031, 6, 20));
    EXPECT_EQ(count(DISPID_LDE_Change), 1);
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
    EXPECT_TRUE(backOnTheField());
    // No GotFocus is expected, because the focus is returning from the control's own popup rather
    // than arriving from elsewhere.
    EXPECT_EQ(count(DISPID_LDE_GotFocusEvent), 0) << "the focus came back from the popup";
}

TEST_F(Popup, EscapeCancelsAndEnterCommits)
{
    withCalendar(2);
    openWithF4();
    // Right moves the selection one day, from the 15th to the 16th. Escape discards that move, and
    // in the second half Enter commits the same move as the 16th.
    QTest::keyClick(popupWindow(), Qt::Key_Right);
    QTest::keyClick(popupWindow(), Qt::Key_Escape);
    closeAndSettle();
    EXPECT_EQ(value(), oleDate(2031, 6, 15));
    EXPECT_EQ(count(DISPID_LDE_Change), 0);
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);

    // The second F4 goes to the field, so the focus must be back on it first. Otherwise the key
    // would go to the closing popup.
    ASSERT_TRUE(backOnTheField());
    events.clear();
    key(Qt::Key_F4);
    ASSERT_TRUE(qtActivates(popup()));
    QTest::keyClick(popupWindow(), Qt::Key_Right);
    QTest::keyClick(popupWindow(), Qt::Key_Return);
    closeAndSettle();
    EXPECT_EQ(value(), oleDate(2031, 6, 16));
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
}

TEST_F(Popup, TabCancelsAtOnce)
{
    withCalendar(1);
    openWithF4();
    QTest::keyClick(popupWindow(), Qt::Key_Tab);
    // No tick is run here: Tab must close the popup synchronously, inside the key press itself.
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
}

TEST_F(Popup, GridCalendarCommitsAPickedDayNotAScroll)
{
    withCalendar(4);
    openWithF4();
    // lzCalendarNext scrolls the grid calendar from June to July. Settling afterwards shows that a
    // scroll alone neither closes the popup nor commits a date.
    popup()->findChild<QToolButton *>(QStringLiteral("lzCalendarNext"))->click();
    closeAndSettle();
    EXPECT_TRUE(popup()->isVisible()) << "scrolling alone commits nothing";
    clickDay(QDate(2031, 7, 3));
    closeAndSettle();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(value(), oleDate(2031, 7, 3));
}

TEST_F(Popup, AltDownAndTheButtonOpenIt)
{
    withCalendar(1);
    clickIn();
    // Alt+Down is the second keyboard way to open the calendar. Without an Escape and a settle,
    // the button click below would land on an open popup.
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(popup()->isVisible());
    QTest::keyClick(popupWindow(), Qt::Key_Escape);
    closeAndSettle();
    EXPECT_FALSE(popup()->isVisible());

    events.clear();
    // Four pixels in from the right edge is where the drop-down button is hit, as in the other
    // button tests.
    click(QPoint(control()->width() - 4, control()->height() / 2));
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(count(DISPID_LDE_BeforeOpenCalendar), 1);
}

TEST_F(Popup, EveryCalendarFormat)
{
    struct Case
    {
        SHORT format;
        bool popup;
        int months;
        bool onePiece;
    };
    // Formats 1 to 6 open with 1, 3 or 6 months, in one piece for 1 to 3 and not for 4 to 6. The
    // values 0, 7, -5 and -1 open nothing and raise no BeforeOpenCalendar.
    const Case cases[] = {{1, true, 1, true},    {2, true, 3, true},   {3, true, 6, true},   {4, true, 1, false},
                          {5, true, 3, false},   {6, true, 6, false},  {0, false, 0, false}, {7, false, 0, false},
                          {-5, false, 0, false}, {-1, false, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        withCalendar(c.format);
        clickInActive();
        key(Qt::Key_F4);
        EXPECT_EQ(count(DISPID_LDE_BeforeOpenCalendar), c.popup ? 1 : 0);
        EXPECT_EQ(popup() != nullptr && popup()->isVisible(), c.popup);
        if (c.popup) {
            EXPECT_EQ(monthsShown(), c.months);
            // The one-piece calendars expose the date as property 7, the others as property 1.
            EXPECT_EQ(calendarValue(c.onePiece ? 7 : 1), oleDate(2031, 6, 15));
            QTest::keyClick(popupWindow(), Qt::Key_Escape);
            closeAndSettle();
        }
        clickAway();
    }
}

TEST_F(Popup, WithoutTheCalendarLibraryThereIsNoDropDown)
{
    // Only EXPECTs run between this call and the re-registration at the end, so the calendars are
    // always registered again for later tests.
    registerCalendars(false);
    withCalendar(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(get(DISPID_LD_CalendarControl).pdispVal, nullptr) << "no hosted calendar";
    const QImage img = control()->grab().toImage();
    const QColor face = ole::colorFromOle(ole::systemColor(COLOR_BTNFACE));
    // The pixel 5 in from the right and 5 down lies where the drop-down button is drawn. It must
    // not have the button-face colour when no calendar can be created.
    EXPECT_NE(QColor(img.pixel(img.width() - 5, 5)), face) << "no button";
    clickIn();
    key(Qt::Key_F4);
    click(QPoint(control()->width() - 4, control()->height() / 2));
    EXPECT_EQ(count(DISPID_LDE_BeforeOpenCalendar), 0);
    EXPECT_EQ(value(), oleDate(2031, 6, 15));
    registerCalendars(true);
}

TEST_F(Popup, AtDesignTimeThereIsNoPopup)
{
    // User mode is switched off before the control is created, so the control starts in design
    // mode. Then neither the CalendarControl property nor F4 yields a popup.
    container->setUserMode(false);
    ASSERT_EQ(container->createControl(QString::fromUtf16(LzDate2_ProgID)), S_OK);
    withCalendar(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(get(DISPID_LD_CalendarControl).pdispVal, nullptr);
    clickIn();
    key(Qt::Key_F4);
    EXPECT_EQ(count(DISPID_LDE_BeforeOpenCalendar), 0);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(Popup, ADateOutsideTheRangeBeepsAndChangesNothing)
{
    withCalendar(4);
    // Both dates lie outside the range the field accepts: one far before it, one at its upper end.
    // Each loop resets the events and the beeps, so every date is judged on its own.
    for (double outside : {oleDate(100, 1, 5), oleDate(9999, 6, 1)}) {
        SCOPED_TRACE(outside);
        events.clear();
        beeps.reset();
        openWithF4();
        // The out-of-range date is written straight into the calendar's property 1, bypassing the
        // day grid, so that Enter tries to commit it.
        ASSERT_EQ(com::dispPut(calendar().get(), 1, Variant::fromDate(outside)), S_OK);
        QTest::keyClick(popupWindow(), Qt::Key_Return);
        closeAndSettle();
        EXPECT_EQ(beeps.count(), 1);
        EXPECT_EQ(value(), oleDate(2031, 6, 15));
        EXPECT_EQ(count(DISPID_LDE_Change), 0);
        EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
    }
}

TEST_F(Popup, FocusLostWhileOpenCancels)
{
    withCalendar(1);
    openWithF4();
    QTest::keyClick(popupWindow(), Qt::Key_Right);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The host is activated and the focus is moved to the line edit while the calendar shows the
    // 16th. The next tick must see this loss and cancel, keeping the 15th.
    other->setFocus();
    closeAndSettle();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(value(), oleDate(2031, 6, 15));
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
}

// The window system activates the popup later than the watch's interval (a busy machine, a remote
// display): F4 goes to the field without running the event loop, so the activation stays queued
// while the watch ticks. Until the calendar had the focus, only a move of the focus to another
// widget is a cancel; once it had it, any loss is.
TEST_F(Popup, TheWatchWaitsForTheWindowSystemToActivateThePopup)
{
    struct Case
    {
        const char *name;
        // When true, the focus moves to the line edit before the queued activation of the popup
        // has been processed.
        bool moveBeforeActivation; // the user moves the focus on while the popup is not active yet
    };
    const Case cases[] = {{"the focus stays on the field", false}, {"the focus goes to another field", true}};
    withCalendar(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickIn();
        events.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
        // sendEvent delivers the key synchronously, without running the event loop, so the popup
        // is shown but its activation is still waiting in the queue.
        QApplication::sendEvent(control(), &press);
        QApplication::sendEvent(control(), &release);
        ASSERT_TRUE(popup()->isVisible());
        ASSERT_FALSE(popup()->isActiveWindow()) << "the activation is still queued";
        if (c.moveBeforeActivation)
            other->setFocus();
        // Five ticks give the watch several chances to cancel while the popup is inactive. Only
        // the case that moved the focus may close it.
        for (int i = 0; i < 5; ++i)
            tick();
        EXPECT_EQ(popup()->isVisible(), !c.moveBeforeActivation);
        EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), c.moveBeforeActivation ? 1 : 0);
        if (c.moveBeforeActivation) {
            settle();
            clickAway();
            continue;
        }
        // The watch is stopped before the activation, so the cancel checked below cannot come from
        // a tick between the activation and the loss. It restarts only after the focus is back on
        // the field.
        holdWatch(true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(popup()));
        EXPECT_TRUE(popup()->isAncestorOf(QApplication::focusWidget())) << "the calendar has the focus";
        // A real loss after the activation cancels, even with no tick between, and even when the
        // focus goes back to the field.
        QTest::keyClick(popupWindow(), Qt::Key_Right);
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // The focus returning to the field itself is still a loss for the calendar, which had the
        // focus, and it must cancel.
        ASSERT_TRUE(control()->hasFocus());
        holdWatch(false);
        closeAndSettle();
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_EQ(value(), oleDate(2031, 6, 15));
        EXPECT_EQ(count(DISPID_LDE_Change), 0);
        EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
        clickAway();
    }
}

// On a slow display the window system activates the popup after the user's next keys: they
// reach the field, which hands them to the calendar, so the first Escape cancels and the first
// Enter commits, however the calendar was opened.
TEST_F(Popup, KeysBeforeThePopupIsActiveGoToTheCalendar)
{
    struct Case
    {
        const char *name;
        SHORT format;
        bool byButton; // else F4
        Qt::Key key;
        double after;
    };
    const Case cases[] = {
        {"button, Escape", 1, true, Qt::Key_Escape, oleDate(2031, 6, 15)},
        {"button, Enter", 1, true, Qt::Key_Return, oleDate(2031, 6, 16)},
        {"F4, Escape", 1, false, Qt::Key_Escape, oleDate(2031, 6, 15)},
        {"F4, Enter on the keypad", 1, false, Qt::Key_Enter, oleDate(2031, 6, 16)},
        {"grid calendar, button, Escape", 4, true, Qt::Key_Escape, oleDate(2031, 6, 15)},
        {"grid calendar, F4, Enter", 4, false, Qt::Key_Return, oleDate(2031, 6, 16)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The value is reset in every case, because the Enter cases leave the 16th committed.
        put(DISPID_LD_Value, Variant::fromDate(oleDate(2031, 6, 15)));
        withCalendar(c.format);
        // The previous case's popup may still hold the activation, so the host is asked for it
        // before the click.
        host.activateWindow();
        clickInActive();
        events.clear();
        // Delivered to the field without a turn of the event loop: the activation stays queued.
        auto deliver = [this](QEvent *e) { QApplication::sendEvent(control(), e); };
        if (c.byButton) {
            const QPointF at(control()->width() - 4, control()->height() / 2);
            QMouseEvent press(QEvent::MouseButtonPress, at, control()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, control()->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            deliver(&press);
            deliver(&release);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
            deliver(&press);
            deliver(&release);
        }
        ASSERT_TRUE(popup()->isVisible());
        ASSERT_NE(QApplication::activeWindow(), popup()) << "the activation is still queued";
        // Right moves the selection to the 16th while the popup is still inactive. The case's key
        // must then act on the calendar through the field. One tick is enough for it to close.
        for (Qt::Key k : {Qt::Key_Right, c.key}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
            deliver(&press);
            deliver(&release);
        }
        tick();
        EXPECT_FALSE(popup()->isVisible()) << "closed by the first key";
        EXPECT_EQ(value(), c.after);
        // Change must fire exactly once when the committed value differs from the 15th, and never
        // when it stays.
        EXPECT_EQ(count(DISPID_LDE_Change), c.after == oleDate(2031, 6, 15) ? 0 : 1);
        EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
        EXPECT_TRUE(backOnTheField());
        clickAway();
    }
}

TEST_F(Popup, DestroyingTheControlWhileOpen)
{
    withCalendar(5);
    openWithF4();
    // The control is destroyed while its three-month popup is open. After settling, the fixture
    // must find no popup left behind.
    container->destroyControl();
    settle();
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(Popup, ANullValueOpensOnToday)
{
    withCalendar(1);
    // A Value of 0.0 is taken as no date, so the calendar must open on the date from
    // testsupport::Heute.
    put(DISPID_LD_Value, Variant::fromDate(0.0));
    openWithF4();
    const QDate today = testsupport::Heute;
    EXPECT_EQ(calendarValue(7), oleDate(today.year(), today.month(), today.day()));
}

TEST_F(Popup, NearTheBottomOfTheScreenItOpensAbove)
{
    withCalendar(1);
    const QRect screen = host.screen()->geometry();
    // The host's bottom edge ends up three pixels above the screen's last row. That leaves no room
    // under the field, so the popup must lie entirely above the field's top.
    host.move(host.x(), screen.bottom() - host.height() - 2);
    settle();
    openWithF4();
    const QRect field(control()->mapToGlobal(QPoint(0, 0)), control()->size());
    EXPECT_LT(popup()->geometry().bottom(), field.top());
}

TEST_F(Popup, TimeStoreKeepsTheTimeOfDay)
{
    // A held time of day comes with stored properties (a Value put keeps the time held before).
    auto bag = ole::createPropertyBag();
    // The control's current state is saved into the bag first. Only the four properties written
    // next differ when it is recreated from that bag.
    ASSERT_EQ(container->control<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE), S_OK);
    // 14.5 / 24.0 is half past two in the afternoon as a fraction of a day, added to the whole-day
    // date number. The commit below must keep exactly that fraction on the new day.
    Variant held = Variant::r8(oleDate(2031, 6, 15) + 14.5 / 24.0);
    Variant on = Variant::boolean(true);
    Variant custom = Variant::i2(1);
    Variant calendarCode = Variant::i2(0);
    bag->Write(u"Value", &held);
    bag->Write(u"TimeStore", &on);
    bag->Write(u"ValueReset", &custom);
    bag->Write(u"CalendarFormat", &calendarCode);
    ASSERT_EQ(container->createControl(CLSID_LzDate2, bag.get()), S_OK);
    ASSERT_DOUBLE_EQ(value(), oleDate(2031, 6, 15) + 14.5 / 24.0);
    openWithF4();
    ASSERT_EQ(com::dispPut(calendar().get(), 7, Variant::fromDate(oleDate(2032, 3, 3))), S_OK);
    QTest::keyClick(popupWindow(), Qt::Key_Return);
    closeAndSettle();
    EXPECT_DOUBLE_EQ(value(), oleDate(2032, 3, 3) + 14.5 / 24.0);
}

TEST_F(Popup, ShortCalendarTextsAreCompleted)
{
    // Only two weekday letters and two month names are given. The calendars must fill the
    // remaining positions with their own defaults, keeping the given ones in front.
    put(DISPID_LD_CalendarDOWs, Variant::string("SM"));
    put(DISPID_LD_CalendarMonths, Variant::string("Januar|Februar"));
    for (SHORT format : {SHORT(1), SHORT(4)}) {
        SCOPED_TRACE(format);
        withCalendar(format);
        openWithF4();
        com::ComPtr<IDispatch> cal = calendar();
        if (format == 1) {
            Variant letters, names;
            ASSERT_EQ(com::dispGet(cal.get(), 13, &letters), S_OK);
            EXPECT_EQ(com::variantToString(letters), "SMTWTFS");
            ASSERT_EQ(com::dispGet(cal.get(), 14, &names), S_OK);
            EXPECT_EQ(com::variantToString(names),
                      "Januar|Februar|March|April|May|June|July|August|September|October|November|December");
        } else {
            Variant letter, name;
            // The grid calendar exposes one letter or name per call, with a zero-based index: 6 is
            // the seventh letter, 11 is December, and 1 is the second month, which keeps the given
            // text.
            ASSERT_EQ(com::dispGet(cal.get(), 23, &letter, {Variant::i2(6)}), S_OK);
            EXPECT_EQ(com::variantToString(letter), "S");
            ASSERT_EQ(com::dispGet(cal.get(), 24, &name, {Variant::i2(11)}), S_OK);
            EXPECT_EQ(com::variantToString(name), "December");
            ASSERT_EQ(com::dispGet(cal.get(), 24, &name, {Variant::i2(1)}), S_OK);
            EXPECT_EQ(com::variantToString(name), "Februar");
        }
        QTest::keyClick(popupWindow(), Qt::Key_Escape);
        closeAndSettle();
        clickAway();
    }
}

TEST_F(Popup, CtrlAltAndEscapeCancelInBothCalendars)
{
    const Qt::Key keys[] = {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Escape};
    for (SHORT format : {SHORT(1), SHORT(4)}) {
        withCalendar(format);
        for (Qt::Key k : keys) {
            SCOPED_TRACE(testing::Message() << "format " << format << " key " << k);
            events.clear();
            openWithF4();
            // Each key is tried on a freshly opened popup after Right moved the date, so a cancel
            // is visible as the value staying at the 15th.
            QTest::keyClick(popupWindow(), Qt::Key_Right);
            QTest::keyClick(popupWindow(), k);
            closeAndSettle();
            EXPECT_FALSE(popup()->isVisible());
            EXPECT_EQ(value(), oleDate(2031, 6, 15));
            EXPECT_EQ(count(DISPID_LDE_Change), 0);
            EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
            EXPECT_TRUE(backOnTheField());
        }
        clickAway();
    }
}

TEST_F(Popup, AClickOnThePopupBesideTheCalendarCancels)
{
    withCalendar(1);
    openWithF4();
    QTest::keyClick(popupWindow(), Qt::Key_Right);
    // The point (1, height - 2) lies inside the popup window, near its bottom-left corner. The
    // click must cancel like a loss of focus and keep the 15th.
    QTest::mouseClick(popupWindow(), Qt::LeftButton, {}, QPoint(1, popup()->height() - 2));
    closeAndSettle();
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_EQ(value(), oleDate(2031, 6, 15));
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
}

TEST_F(Popup, TheButtonWhileOpenCommitsTheDateShown)
{
    withCalendar(1);
    openWithF4();
    QTest::keyClick(popupWindow(), Qt::Key_Right);
    // The press on the button comes before the watch sees the focus on the field.
    holdWatch(true);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    click(QPoint(control()->width() - 4, control()->height() / 2));
    holdWatch(false);
    closeAndSettle();
    EXPECT_FALSE(popup()->isVisible());
    // The events were cleared just before F4 in openWithF4, so a count of 1 is the first opening
    // alone.
    EXPECT_EQ(count(DISPID_LDE_BeforeOpenCalendar), 1) << "the second press opens nothing";
    EXPECT_EQ(value(), oleDate(2031, 6, 16));
    EXPECT_EQ(count(DISPID_LDE_AfterCloseCalendar), 1);
}

TEST_F(Popup, TheHighlightColourGoesToTheCalendarAndItsComplementBeside)
{
    // The complement expected below is 0x00FFFFFF minus this colour, byte by byte: FF - 12 = ED,
    // FF - 34 = CB, FF - 56 = A9, giving 0x00EDCBA9.
    put(DISPID_LD_HighlightColor, Variant::i4(0x00123456));
    struct Case
    {
        SHORT format;
        DISPID inverse, colour;
    };
    // The one-piece calendar takes the two colours through ids 11 and 12, the grid calendar
    // through ids 14 and 15.
    for (const Case &c : {Case{1, 11, 12}, Case{4, 14, 15}}) {
        SCOPED_TRACE(c.format);
        withCalendar(c.format);
        openWithF4();
        Variant inverse, colour;
        ASSERT_EQ(com::dispGet(calendar().get(), c.inverse, &inverse), S_OK);
        ASSERT_EQ(com::dispGet(calendar().get(), c.colour, &colour), S_OK);
        EXPECT_EQ(com::variantToInt(inverse), 0x00EDCBA9);
        EXPECT_EQ(com::variantToInt(colour), 0x00123456);
        QTest::keyClick(popupWindow(), Qt::Key_Escape);
        closeAndSettle();
        clickAway();
    }
}

TEST_F(Popup, ThePopupFramesTheCalendarAndStaysOnTheScreen)
{
    struct Case
    {
        SHORT format;
        int extraWidth, extraHeight;
    };
    // Format 1 frames its calendar with 9 extra pixels of width and 10 of height, format 5 with 4
    // and 4.
    for (const Case &c : {Case{1, 9, 10}, Case{5, 4, 4}}) {
        SCOPED_TRACE(c.format);
        withCalendar(c.format);
        const QRect screen = host.screen()->geometry();
        // The field begins 100 pixels before the screen's right edge.
        host.move(host.x() + screen.right() - 99 - control()->mapToGlobal(QPoint(0, 0)).x(), host.y());
        settle();
        openWithF4();
        QWidget *cal = popup()->findChild<QWidget *>(QStringLiteral("lzCalendarHost"));
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(popup()->width(), cal->width() + c.extraWidth);
        EXPECT_EQ(popup()->height(), cal->height() + c.extraHeight);
        // The expected left edge is the calendar width plus 11 before the first column past the
        // screen, whatever the frame. For a 200-pixel calendar on a screen whose right() is 1919,
        // that is 1920 - 200 - 11 = 1709.
        EXPECT_EQ(popup()->x(), screen.right() + 1 - cal->width() - 11) << "moved left to stay on the screen";
        QTest::keyClick(popupWindow(), Qt::Key_Escape);
        closeAndSettle();
        clickAway();
    }
}

TEST_F(Popup, TheControlDestroyedByItsOwnCommitEvents)
{
    for (DISPID at : {DISPID(DISPID_LDE_Change), DISPID(DISPID_LDE_AfterCloseCalendar)}) {
        SCOPED_TRACE(at);
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        // The previous case destroyed the control in its own event, so each case creates a fresh
        // one and sets its value again.
        ASSERT_EQ(container->createControl(QString::fromUtf16(LzDate2_ProgID)), S_OK);
        put(DISPID_LD_Value, Variant::fromDate(oleDate(2031, 6, 15)));
        withCalendar(4);
        // The handler destroys the control from inside the commit event it is raising: Change as
        // the picked day is taken, or AfterCloseCalendar once the popup closes.
        onEvent = [this, at](DISPID id, com::EventArgs &) {
            if (id == at)
                container->destroyControl();
        };
        openWithF4();
        clickDay(QDate(2031, 6, 20));
        closeAndSettle();
        // The handler is removed before the checks, so nothing later destroys a control by
        // accident.
        onEvent = nullptr;
        EXPECT_EQ(container->controlWidget(), nullptr);
        EXPECT_EQ(popup(), nullptr);
    }
}

} // namespace

namespace {

using namespace datetest;

// A host may destroy the control inside any event it raises on the way into its calendar (the
// key, BeforeOpenCalendar, and InvalidDate when the date typed is checked as the focus goes to
// the calendar) or on the way out of it: no popup opens for the control that is gone, and the
// host goes on, its other field taking keys.
TEST_F(Popup, TheHostDestroysTheControlInsideTheEventsAroundTheCalendar)
{
    struct Case
    {
        const char *road;
        DISPID at;
        std::function<void()> steps; // after the date was typed
    };
    const auto f4 = [this] { key(Qt::Key_F4); };
    const auto altDown = [this] { key(Qt::Key_Down, Qt::AltModifier); };
    // This returns a step that opens the calendar with F4, waits for Qt to activate the popup, and
    // then closes it with the given key. The Enter and Escape cases thus reach Change and
    // AfterCloseCalendar.
    const auto closeWith = [this](Qt::Key k) {
        return [this, k] {
            key(Qt::Key_F4);
            ASSERT_NE(popup(), nullptr);
            ASSERT_TRUE(qtActivates(popup()));
            QTest::keyClick(popupWindow(), k);
            closeAndSettle();
        };
    };
    const Case cases[] = {
        {"F4, the date checked", DISPID_LDE_InvalidDate, f4},
        {"Alt+Down, the date checked", DISPID_LDE_InvalidDate, altDown},
        {"F4, before opening", DISPID_LDE_BeforeOpenCalendar, f4},
        {"Alt+Down, before opening", DISPID_LDE_BeforeOpenCalendar, altDown},
        {"F4, its key", DISPID_LDE_KeyDown, f4},
        {"Alt+Down, its key", DISPID_LDE_KeyDown, altDown},
        {"Enter, the date taken", DISPID_LDE_Change, closeWith(Qt::Key_Return)},
        {"Enter, after closing", DISPID_LDE_AfterCloseCalendar, closeWith(Qt::Key_Return)},
        {"Escape, after closing", DISPID_LDE_AfterCloseCalendar, closeWith(Qt::Key_Escape)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        // A case whose event destroyed the control leaves none behind, so the next case first
        // creates a new one.
        if (!container->controlWidget()) {
            ASSERT_EQ(container->createControl(QString::fromUtf16(LzDate2_ProgID)), S_OK);
        }
        // Free-form entry, the grid calendar and date format 13 are set again on every case. The
        // typed digits are then held as text and checked only when the way into the calendar
        // checks them, which raises InvalidDate in the first two cases.
        put(DISPID_LD_FreeFormEntry, Variant::boolean(true));
        put(DISPID_LD_CalendarFormat, Variant::i2(4));
        put(DISPID_LD_DateFormat, Variant::i2(13));
        clickInActive();
        typeKeys("31022026");
        // destroyInside takes the event at which the host should destroy the control, and the
        // steps that lead there after the digits were typed.
        ASSERT_NO_FATAL_FAILURE(destroyInside(c.at, c.steps));
        EXPECT_EQ(popup(), nullptr) << "a popup for the control that is gone";
        // The host goes on, active: its other field takes the focus and keys.
        ASSERT_TRUE(qtActivates(&host));
        otherFieldTakesKeys();
    }
}

} // namespace
