// A host window with two bars, each in its own container: the host takes away the first bar, its
// container, the second bar or its own window inside one of the first bar's events, as a form
// closed from its own handler does. Clicked through the top-level window, as a user clicks.
#include "navrail_fixture.h"

#include "ole/ole.h"
#include "ole/testing/hosted_controls.h"

#include <QHBoxLayout>

#include <functional>

using namespace navtest;

namespace {

class HostedBars : public oletest::HostedControls<>
{
protected:
    // Each bar 200 wide beside its results pane, two groups of three items (large icons: item i
    // at y = 4 + 64 i).
    void createIn(ole::ControlContainer *c) override
    {
        ASSERT_EQ(c->createControl(CLSID_LzNavrailBar), S_OK);
        ComPtr<ILzNavrailBar> bar = c->control<ILzNavrailBar>();
        ASSERT_TRUE(bar);
        bar->put_SplitterWindow(VARIANT_TRUE);
        bar->put_LeftPaneWidth(200);
        for (int g = 0; g < 2; ++g) {
            ComPtr<ILzNavrailGroup> group = addGroup(bar.get(), QStringLiteral("Gruppe %1").arg(g));
            for (int i = 0; i < 3; ++i)
                addItem(group.get(), QStringLiteral("Eintrag %1.%2").arg(g).arg(i));
        }
    }
    void arrange(QHBoxLayout *) override { host->resize(1000, 400); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HostedControls::SetUp());
        settle();
    }

    static QWidget *barOf(ole::ControlContainer *c)
    {
        return c->controlWidget()->findChild<QWidget *>(QStringLiteral("lzNavrailBar"));
    }
    static QWidget *header(ole::ControlContainer *c, int g)
    {
        return barOf(c)->findChildren<QWidget *>(QStringLiteral("lzNavrailButton"), Qt::FindDirectChildrenOnly).at(g);
    }
    static QWidget *openPane(ole::ControlContainer *c)
    {
        for (QWidget *p :
             barOf(c)->findChildren<QWidget *>(QStringLiteral("lzNavrailGroup"), Qt::FindDirectChildrenOnly))
            if (p->isVisible())
                return p;
        return nullptr;
    }
    static LONG currentGroup(ole::ControlContainer *c) { return currentGroupIndex(c->control<ILzNavrailBar>().get()); }
};

// Whatever the host takes away inside whichever event, it goes at once or at the next turn of the
// loop, nothing else goes with it, and the host goes on: a bar it kept opens a group on a click.
TEST_F(HostedBars, TheHostTakesABarItsContainerOrItsWindowAwayInsideAnEvent)
{
    struct Road
    {
        const char *name;
        DISPID at;
        std::function<void()> steps; // the user's steps
    };
    const auto onHeader = [this] { click(header(first, 1), QPoint(20, 10)); };
    const auto onItem = [this] {
        QWidget *pane = openPane(first);
        click(pane, QPoint(pane->width() / 2, 4 + 64 + 16));
    };
    const Road roads[] = {
        {"header click", DISPID_NBE_GroupButtonClick, onHeader},
        {"group about to change", DISPID_NBE_BeforeGroupChange, onHeader},
        {"group changed", DISPID_NBE_AfterGroupChange, onHeader},
        {"item about to change", DISPID_NBE_BeforeItemChange, onItem},
        {"item click", DISPID_NBE_ItemClick, onItem},
        {"item changed", DISPID_NBE_AfterItemChange, onItem},
        {"item about to be displayed", DISPID_NBE_BeforeDisplayResultsPane, onItem},
        {"click beside the items", DISPID_NBE_PaneClick,
         [this] {
             QWidget *pane = openPane(first);
             click(pane, QPoint(4, pane->height() - 4));
         }},
        {"an item's caption typed and Enter", DISPID_NBE_AfterItemLabelEdit,
         [this] {
             ComPtr<ILzNavrailGroup> group;
             groupsOf(first->control<ILzNavrailBar>().get())->Item(i4(0), group.put());
             ComPtr<ILzNavrailItem> item;
             itemsOf(group.get())->Item(i4(1), item.put());
             ASSERT_EQ(item->StartLabelEdit(), S_OK);
             key(Qt::Key_X);
             key(Qt::Key_Return);
         }},
    };
    for (const Road &road : roads) {
        for (const oletest::NamedTarget &target : oletest::targets("bar")) {
            SCOPED_TRACE(testing::Message() << road.name << ": " << target.name);
            if (!host) {
                ASSERT_NO_FATAL_FAILURE(SetUp());
            }
            ASSERT_NO_FATAL_FAILURE(takeAwayInside(road.at, target.target, road.steps));
            if (!host)
                continue;
            // The host goes on: a bar still in it opens the group whose header is clicked.
            for (ole::ControlContainer *kept : {first.data(), second.data()}) {
                if (!kept || !kept->controlWidget())
                    continue;
                const LONG other = currentGroup(kept) == 0 ? 1 : 0;
                click(header(kept, int(other)), QPoint(20, 10));
                settle();
                EXPECT_EQ(currentGroup(kept), other);
            }
            TearDown();
        }
    }
}

} // namespace
