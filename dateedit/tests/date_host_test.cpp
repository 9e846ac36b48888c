// A host window with two date fields, each in its own container, and a line edit after them, in
// that tab order: the host takes away the first field, its container, the second field or its own
// window inside one of the first field's events, as a form closed from its own handler does.
#include "date_window_fixture.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace {

using namespace datetest;

class Host : public Registered
{
protected:
    QPointer<QWidget> host;
    QPointer<ole::ControlContainer> first, second;
    QPointer<QLineEdit> other;
    std::function<void(DISPID)> onEvent; // the first field's events

    void SetUp() override
    {
        host = new QWidget;
        auto *layout = new QHBoxLayout(host);
        first = new ole::ControlContainer(host);
        second = new ole::ControlContainer(host);
        other = new QLineEdit(host);
        for (ole::ControlContainer *c : {first.data(), second.data()}) {
            c->setFixedSize(180, 24);
            layout->addWidget(c);
            ASSERT_EQ(c->createControl(QString::fromUtf16(LzDate2_ProgID)), S_OK);
            put(c, DISPID_LD_Separator, Variant::string("."));
            put(c, DISPID_LD_Value, Variant::fromDate(oleDate(2031, 6, 15)));
        }
        layout->addWidget(other);
        first->setEventHandler([this](DISPID id, com::EventArgs &) {
            if (onEvent)
                onEvent(id);
        });
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        other->setFocus();
    }
    void TearDown() override
    {
        delete host;
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void put(ole::ControlContainer *c, DISPID id, const VARIANT &v)
    {
        ASSERT_EQ(c->setProperty(id, v), S_OK) << id;
    }

    // The user's input through the host window, as long as there is one: a handler may take the
    // window away between the press and the release.
    void key(Qt::Key k)
    {
        if (host)
            QTest::keyPress(host->windowHandle(), k);
        if (host)
            QTest::keyRelease(host->windowHandle(), k);
    }
    void typeKeys(const char *keys)
    {
        for (const char *k = keys; *k && host; ++k)
            QTest::keyClick(host->windowHandle(), *k);
    }
    void click(QWidget *w)
    {
        const QPoint at = w->mapTo(host, QPoint(4, w->height() / 2));
        if (host)
            QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, at);
        if (host)
            QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, at);
    }
};

enum class Target {
    Control,        // destroyControl() on the field's own container
    Container,      // delete of the field's container
    Window,         // delete of the host window
    OtherControl,   // destroyControl() on the second field's container
    OtherContainer, // delete of the second field's container
};

// Whatever the host takes away inside whichever event, it goes at once or at the next turn of the
// loop, nothing else goes with it, no calendar opens for a field that is gone, and the host goes
// on: a field it kept takes the focus and keys.
TEST_F(Host, TheHostTakesAControlItsContainerOrItsWindowAwayInsideAnEvent)
{
    struct Road
    {
        const char *name;
        DISPID at;
        std::function<void()> prepare; // before the first field has the focus
        std::function<void()> steps;   // the user's steps
    };
    const auto none = [] {};
    const auto freeForm = [this] {
        put(first, DISPID_LD_FreeFormEntry, Variant::boolean(true));
        put(first, DISPID_LD_DateFormat, Variant::i2(13));
    };
    const auto clickIn = [this] { click(first->controlWidget()); };
    const Road roads[] = {
        {"F4", DISPID_LDE_BeforeOpenCalendar, [this] { put(first, DISPID_LD_CalendarFormat, Variant::i2(1)); },
         [&] {
             clickIn();
             key(Qt::Key_F4);
         }},
        {"a digit typed", DISPID_LDE_Change, none,
         [&] {
             clickIn();
             typeKeys("1");
         }},
        {"a click", DISPID_LDE_Click, none, clickIn},
        {"Tab after 31022026", DISPID_LDE_InvalidDate, freeForm,
         [&] {
             clickIn();
             typeKeys("31022026");
             key(Qt::Key_Tab);
         }},
        {"Tab, before the focus is lost", DISPID_LDE_BeforeLostFocus, none,
         [&] {
             clickIn();
             key(Qt::Key_Tab);
         }},
        {"Tab, the focus lost", DISPID_LDE_LostFocusEvent, none,
         [&] {
             clickIn();
             key(Qt::Key_Tab);
         }},
        {"a click into the second field after 31022026", DISPID_LDE_InvalidDate, freeForm,
         [&] {
             clickIn();
             typeKeys("31022026");
             click(second->controlWidget());
         }},
        {"a click into the second field, the focus lost", DISPID_LDE_LostFocusEvent, none,
         [&] {
             clickIn();
             click(second->controlWidget());
         }},
    };
    const struct
    {
        const char *name;
        Target target;
    } targets[] = {
        {"the field", Target::Control},
        {"its container", Target::Container},
        {"the host window", Target::Window},
        {"the second field", Target::OtherControl},
        {"the second field's container", Target::OtherContainer},
    };
    for (const Road &road : roads) {
        for (const auto &target : targets) {
            SCOPED_TRACE(testing::Message() << road.name << ": " << target.name);
            if (!host) {
                ASSERT_NO_FATAL_FAILURE(SetUp());
            }
            road.prepare();
            QPointer<QWidget> firstWindow = first->controlWidget();
            QPointer<QWidget> secondWindow = second->controlWidget();
            bool done = false;
            onEvent = [&](DISPID id) {
                if (id != road.at || done)
                    return;
                done = true;
                switch (target.target) {
                case Target::Control: first->destroyControl(); break;
                case Target::Container: delete first; break;
                case Target::Window: delete host; break;
                case Target::OtherControl: second->destroyControl(); break;
                case Target::OtherContainer: delete second; break;
                }
            };
            road.steps();
            settle();
            onEvent = nullptr;
            ASSERT_TRUE(done) << "the event came";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const bool firstGoes = target.target == Target::Control || target.target == Target::Container ||
                                   target.target == Target::Window;
            const bool secondGoes = !firstGoes || target.target == Target::Window;
            EXPECT_EQ(firstWindow.isNull(), firstGoes);
            EXPECT_EQ(secondWindow.isNull(), secondGoes);
            EXPECT_EQ(host.isNull(), target.target == Target::Window);
            EXPECT_EQ(first.isNull(), target.target == Target::Container || target.target == Target::Window);
            EXPECT_EQ(second.isNull(), target.target == Target::OtherContainer || target.target == Target::Window);
            if (firstGoes) {
                EXPECT_EQ(popup(), nullptr) << "a calendar for the field that is gone";
            }
            if (!host)
                continue;
            // The keys stay in the host, on a field still there (or in the calendar F4 opened).
            if (road.at != DISPID_LDE_BeforeOpenCalendar) {
                QWidget *fw = QApplication::focusWidget();
                ASSERT_NE(fw, nullptr);
                EXPECT_TRUE(fw->isVisible());
                EXPECT_EQ(fw->window(), host.data());
            }
            // The host goes on: the line edit, and the first field if it is still there, take keys.
            if (QWidget *p = popup(); p && p->isVisible()) {
                // The calendar the first field opened: Escape closes it.
                ASSERT_TRUE(QTest::qWaitFor([p] { return QApplication::activeWindow() == p; }));
                QTest::keyClick(p->windowHandle(), Qt::Key_Escape);
                tick();
            }
            settle();
            if (!host->isActiveWindow())
                host->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(host));
            click(other);
            other->clear();
            typeKeys("ok");
            EXPECT_EQ(other->text(), "ok");
            if (!firstGoes) {
                put(first, DISPID_LD_FreeFormEntry, Variant::boolean(false));
                put(first, DISPID_LD_Value, Variant::fromDate(oleDate(2031, 6, 15)));
                click(first->controlWidget());
                typeKeys("24122026");
                Variant v;
                EXPECT_EQ(first->getProperty(DISPID_LD_Value, &v), S_OK);
                EXPECT_EQ(com::variantToDouble(v), oleDate(2026, 12, 24));
            }
            TearDown();
        }
    }
}

} // namespace
