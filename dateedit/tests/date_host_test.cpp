// A host window with two date fields, each in its own container, and a line edit after them, in
// that tab order: the host takes away the first field, its container, the second field or its own
// window inside one of the first field's events, as a form closed from its own handler does.
#include "date_window_fixture.h"

#include "ole/testing/hosted_controls.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace {

using namespace datetest;

class Host : public oletest::HostedControls<Registered>
{
protected:
    QPointer<QLineEdit> other;

    void createIn(ole::ControlContainer *c) override
    {
        c->setFixedSize(180, 24);
        ASSERT_EQ(c->createControl(QString::fromUtf16(LzDate2_ProgID)), S_OK);
        put(c, DISPID_LD_Separator, Variant::string("."));
        put(c, DISPID_LD_Value, Variant::fromDate(oleDate(2031, 6, 15)));
    }
    void arrange(QHBoxLayout *layout) override
    {
        other = new QLineEdit(host);
        layout->addWidget(other);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HostedControls::SetUp());
        other->setFocus();
    }

    static void put(ole::ControlContainer *c, DISPID id, const VARIANT &v)
    {
        ASSERT_EQ(c->setProperty(id, v), S_OK) << id;
    }

    void typeKeys(const char *keys)
    {
        for (const char *k = keys; *k && host; ++k)
            QTest::keyClick(host->windowHandle(), *k);
    }
    using HostedControls::click;
    void click(QWidget *w) { click(w, QPoint(4, w->height() / 2)); }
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
    for (const Road &road : roads) {
        for (const oletest::NamedTarget &target : oletest::targets("field")) {
            SCOPED_TRACE(testing::Message() << road.name << ": " << target.name);
            if (!host) {
                ASSERT_NO_FATAL_FAILURE(SetUp());
            }
            road.prepare();
            ASSERT_NO_FATAL_FAILURE(takeAwayInside(road.at, target.target, road.steps));
            const bool firstGoes = oletest::firstGoes(target.target);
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
