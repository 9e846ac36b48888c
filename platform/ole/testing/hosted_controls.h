#pragma once
// A host window with two controls, each in its own container, side by side: the host takes away
// the first control, its container, the second control, its container or its own window inside
// one of the first control's events, as a form closed from its own handler does. The user's input
// goes through the top-level window.
//
//     class Host : public oletest::HostedControls<>
//     {
//         void createIn(ole::ControlContainer *c) override { ASSERT_EQ(c->createControl(clsid), S_OK); }
//     };
//     for (const oletest::NamedTarget &target : oletest::targets("bar")) {
//         SCOPED_TRACE(target.name);
//         if (!host) {
//             ASSERT_NO_FATAL_FAILURE(SetUp());
//         }
//         ASSERT_NO_FATAL_FAILURE(takeAwayInside(DISPID_..., target.target, steps));
//         ...
//         TearDown();
//     }
#include "com/com.h"
#include "ole/container.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace oletest {

// What the host takes away.
enum class Target {
    Control,        // destroyControl() on the first control's own container
    Container,      // delete of the first control's container
    Window,         // delete of the host window
    OtherControl,   // destroyControl() on the second control's container
    OtherContainer, // delete of the second control's container
};

struct NamedTarget
{
    std::string name;
    Target target;
};

// Every target, named for a trace with what the control is called ("the field", "its container",
// "the host window", "the second field", "the second field's container").
inline std::array<NamedTarget, 5> targets(const std::string &control)
{
    return {{
        {"the " + control, Target::Control},
        {"its container", Target::Container},
        {"the host window", Target::Window},
        {"the second " + control, Target::OtherControl},
        {"the second " + control + "'s container", Target::OtherContainer},
    }};
}

// Whether the first control goes (with its window) when the host takes target away.
inline bool firstGoes(Target target)
{
    return target == Target::Control || target == Target::Container || target == Target::Window;
}

// Base is the test's base (::testing::Test, or one that registers the control's library).
template <class Base = ::testing::Test>
class HostedControls : public Base
{
protected:
    QPointer<QWidget> host;
    QPointer<ole::ControlContainer> first, second;
    std::function<void(DISPID)> onEvent; // the first control's events

    // Creates the control in one of the host's containers and sets it up.
    virtual void createIn(ole::ControlContainer *c) = 0;
    // Before the controls are created: more widgets after the two containers, the host's size.
    virtual void arrange(QHBoxLayout *) {}

    void SetUp() override
    {
        host = new QWidget;
        auto *layout = new QHBoxLayout(host);
        first = new ole::ControlContainer(host);
        second = new ole::ControlContainer(host);
        layout->addWidget(first);
        layout->addWidget(second);
        arrange(layout);
        for (ole::ControlContainer *c : {first.data(), second.data()})
            ASSERT_NO_FATAL_FAILURE(createIn(c));
        first->setEventHandler([this](DISPID id, com::EventArgs &) {
            if (onEvent)
                onEvent(id);
        });
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    }
    void TearDown() override
    {
        delete host;
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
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
    void click(QWidget *w, QPoint at)
    {
        const QPoint inHost = w->mapTo(host, at);
        if (host)
            QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, inHost);
        if (host)
            QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, inHost);
    }

    // The host takes target away.
    void takeAway(Target target)
    {
        switch (target) {
        case Target::Control: first->destroyControl(); break;
        case Target::Container: delete first; break;
        case Target::Window: delete host; break;
        case Target::OtherControl: second->destroyControl(); break;
        case Target::OtherContainer: delete second; break;
        }
    }

    // The user's steps, during which the host takes target away inside the first control's event
    // at (once); then what is deleted later is deleted, and exactly what target names is gone: at
    // once or at the next turn of the loop, nothing else with it.
    void takeAwayInside(DISPID at, Target target, const std::function<void()> &steps)
    {
        QPointer<QWidget> firstWindow = first->controlWidget();
        QPointer<QWidget> secondWindow = second->controlWidget();
        bool done = false;
        onEvent = [&](DISPID id) {
            if (id != at || done)
                return;
            done = true;
            takeAway(target);
        };
        steps();
        // An event raised as the focus moves between windows comes in the window system's time.
        const bool came = QTest::qWaitFor([&] { return done; });
        settle();
        onEvent = nullptr;
        ASSERT_TRUE(came) << "the event came";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const bool secondGoes = !firstGoes(target) || target == Target::Window;
        EXPECT_EQ(firstWindow.isNull(), firstGoes(target));
        EXPECT_EQ(secondWindow.isNull(), secondGoes);
        EXPECT_EQ(host.isNull(), target == Target::Window);
        EXPECT_EQ(first.isNull(), target == Target::Container || target == Target::Window);
        EXPECT_EQ(second.isNull(), target == Target::OtherContainer || target == Target::Window);
    }
};

} // namespace oletest
