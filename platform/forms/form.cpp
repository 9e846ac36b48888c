/*
 * Keeps one window per type in a registry keyed by type_index, and drives the load, show,
 * activation and unload of forms and of the main window. form<T>() looks a window up or creates
 * and remembers it, then calls runLoad. Unload on either class goes through unloadSequence, which
 * asks the handler, forgets the window, hides it, signals and defers deletion. A modal Show places
 * the form as a dialog of dialogOwner(), then hands it to the installed hook or runs a nested
 * event loop until the form is hidden or destroyed. Activation follows non-spontaneous show and
 * hide events, with a guard against re-entry while Form_Activate runs.
 */
#include "forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <functional>
#include <unordered_map>
#include <vector>

namespace forms {

namespace {

// window is a QPointer that turns null when the widget is destroyed. lifecycle is the same object
// seen through Lifecycle, so it is only usable while window is non-null.
struct Entry
{
    QPointer<QWidget> window;
    Lifecycle *lifecycle = nullptr;
};

struct Registry
{
    std::unordered_map<std::type_index, Entry> forms;
};

Registry &registry()
{
    static Registry r;
    return r;
}

ModalHook &modalHook()
{
    static ModalHook hook;
    return hook;
}

bool g_modalWaits = true;

// Line heights that a window frame's icon and buttons take beside the title.
constexpr int TitelRand = 10;

} // namespace

namespace detail {

// An entry whose window was destroyed is erased here, so the caller gets nullptr and form<T>()
// creates a new instance.
QWidget *lookup(std::type_index type)
{
    auto &forms = registry().forms;
    auto it = forms.find(type);
    if (it == forms.end())
        return nullptr;
    if (!it->second.window) {
        forms.erase(it);
        return nullptr;
    }
    return it->second.window.data();
}

void remember(std::type_index type, QWidget *window, Lifecycle *lifecycle)
{
    registry().forms[type] = Entry{window, lifecycle};
}

// Also drops every stale entry on the way. Both destructors call this, so a window deleted
// directly leaves the registry too.
void forget(const QWidget *window)
{
    auto &forms = registry().forms;
    for (auto it = forms.begin(); it != forms.end();) {
        if (it->second.window == window || !it->second.window)
            it = forms.erase(it);
        else
            ++it;
    }
}

// The unload of forms and the main window alike: the handler may cancel; otherwise the window
// is forgotten by the registry, hidden, finished (signals) and destroyed later.
bool unloadSequence(QWidget *window, bool &unloaded, bool &unloading, const std::function<void(bool &)> &handler,
                    const std::function<void()> &finish)
{
    // Once unloaded, or while its handler runs, a further Unload returns true without running the
    // handler again.
    if (unloaded || unloading)
        return true;
    unloading = true;
    bool cancel = false;
    handler(cancel);
    unloading = false;
    // unloaded stays false on cancel, so a later Unload asks the handler again.
    if (cancel)
        return false;
    unloaded = true;
    forget(window);
    window->hide();
    finish();
    // closeEvent calls Unload while the window is handling that event, so deleting it at once
    // would destroy it under its own handler.
    window->deleteLater();
    return true;
}

bool unload(std::type_index type)
{
    if (!lookup(type))
        return true;
    // lookup has just confirmed a live window, and remember stored that same object as its
    // lifecycle.
    return registry().forms[type].lifecycle->Unload();
}

} // namespace detail

bool setModalShowWaits(bool waits)
{
    const bool old = g_modalWaits;
    g_modalWaits = waits;
    return old;
}

ModalHook setModalHook(ModalHook hook)
{
    ModalHook old = std::move(modalHook());
    modalHook() = std::move(hook);
    return old;
}

void unloadOthers(const QWidget *keep)
{
    // Collected first because each Unload calls forget, which erases from the map being walked.
    // The QPointer is checked again because an earlier handler may have destroyed the window.
    std::vector<std::pair<QPointer<QWidget>, Lifecycle *>> others;
    for (auto &[type, e] : registry().forms)
        if (e.window && e.window != keep)
            others.emplace_back(e.window, e.lifecycle);
    for (auto &[window, lifecycle] : others)
        if (window)
            lifecycle->Unload();
}

void unloadAll()
{
    std::vector<QPointer<QWidget>> all;
    for (auto &[type, e] : registry().forms)
        if (e.window)
            all.push_back(e.window);
    // Cleared first, so the destructors' forget calls find nothing to erase.
    registry().forms.clear();
    for (auto &f : all) {
        if (f) {
            f->hide();
            delete f.data();
        }
    }
    // Runs the deleteLater calls that Unload has already queued, so those windows are gone on
    // return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *dialogOwner()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<MainForm *>(w) && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

void placeAsDialog(QWidget &w, QWidget *owner)
{
    if (owner)
        owner = owner->window();
    // A hidden owner counts as none, so the dialog centres on its own screen.
    if (owner == &w || (owner && !owner->isVisible()))
        owner = nullptr;
    if (w.windowType() != Qt::Dialog)
        w.setWindowFlags((w.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // winId creates the native window, so windowHandle() is non-null for setTransientParent.
    w.winId(); // the window the hint is given to
    if (QWindow *handle = w.windowHandle())
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);

    QScreen *screen = owner ? owner->screen() : w.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The window manager's frame is not known before the first show: the owner's stands for it.
    const QMargins rahmen = owner ? QMargins(owner->geometry().left() - owner->frameGeometry().left(),
                                             owner->geometry().top() - owner->frameGeometry().top(),
                                             owner->frameGeometry().right() - owner->geometry().right(),
                                             owner->frameGeometry().bottom() - owner->geometry().bottom())
                                  : QMargins();
    // Example: a 1920x1040 available area with owner margins of 8, 31, 8, 8 leaves 1904x1001 for
    // the client area.
    const QSize innen = room.marginsRemoved(rahmen).size();
    // The title shows whole in the frame: its text in a bold face beside the frame's icon and
    // buttons.
    QFont titelschrift = w.font();
    titelschrift.setBold(true);
    const QFontMetrics fm(titelschrift);
    // Example: a title 200 px wide in a 16 px high bold font needs 200 + 10*16 = 360 px. The
    // height of 0 constrains nothing.
    const QSize titel(fm.horizontalAdvance(w.windowTitle()) + TitelRand * fm.height(), 0);
    // A window never sized takes its size hint at the show, as it does now.
    w.ensurePolished();
    if (!w.testAttribute(Qt::WA_Resized))
        w.adjustSize();
    // Grown to the minimum size hint and title width first, then bounded, so the screen limit wins
    // when they conflict.
    QSize groesse = w.size().expandedTo(w.minimumSizeHint()).expandedTo(titel).boundedTo(innen);
    if (groesse != w.size())
        w.resize(groesse);
    QRect ziel(QPoint(), groesse.grownBy(rahmen));
    ziel.moveCenter(owner ? owner->frameGeometry().center() : room.center());
    // Example: room 0..1919, a frame 1000 wide centred at 1800 gives left 1300. The upper bound is
    // 1919-1000+1 = 920, so it moves to 920. qMax keeps the bound from dropping below room.left().
    ziel.moveLeft(qBound(room.left(), ziel.left(), qMax(room.left(), room.right() - ziel.width() + 1)));
    ziel.moveTop(qBound(room.top(), ziel.top(), qMax(room.top(), room.bottom() - ziel.height() + 1)));
    w.move(ziel.topLeft()); // a top-level window's position is that of its frame
}

Form::Form(QWidget *parent) : QWidget(parent)
{}

Form::~Form()
{
    detail::forget(this);
}

void Form::runLoad()
{
    if (loadRun_)
        return;
    loadRun_ = true;
    Form_Load();
}

void Form::Show(int style)
{
    // An unloaded form awaits deletion and is never shown again.
    if (unloaded_)
        return;
    if (style != vbModal) {
        show();
        raise();
        return;
    }
    // Only a hidden form is placed, so a form that is already visible is not moved.
    if (!isVisible())
        placeAsDialog(*this, dialogOwner());
    setWindowModality(Qt::ApplicationModal);
    show();
    if (ModalHook &hook = modalHook()) {
        // The hook may unload the form, and if it processes events, the deferred deletion can run.
        QPointer<Form> self(this);
        hook(*this);
        // Modality is reset so that a later modeless Show is not application-modal.
        if (self && !self->unloaded_)
            self->setWindowModality(Qt::NonModal);
        return;
    }
    if (!g_modalWaits)
        return;
    QPointer<Form> self(this);
    QEventLoop loop;
    // hidden is emitted on every non-spontaneous hide, including the one inside Unload. destroyed
    // covers deletion without a hide.
    connect(this, &Form::hidden, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    if (self && !self->unloaded_)
        self->setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    hide();
}

bool Form::Unload()
{
    return detail::unloadSequence(
        this, unloaded_, unloading_, [this](bool &cancel) { Form_Unload(cancel); },
        [this] {
            setActive(false);
            emit unloaded();
        });
}

void Form::setActive(bool on)
{
    if (activating_) {
        // Shown or hidden from inside the activation handler: what counts is whether the form is
        // shown when the handler returns.
        activeAfter_ = on;
        return;
    }
    // Repeated calls do nothing, for example a hide after Unload has already deactivated the form.
    if (on == active_)
        return;
    active_ = on;
    if (on) {
        QPointer<Form> self(this);
        activating_ = true;
        activeAfter_ = true;
        Form_Activate();
        // If the handler led to the form's destruction, no member is touched afterwards.
        if (!self)
            return;
        activating_ = false;
        emit activated();
        // Example: the handler hides the form, so hideEvent stores activeAfter_ = false. Once the
        // handler returns, the form is deactivated exactly once.
        if (!activeAfter_)
            setActive(false);
    } else {
        Form_Deactivate();
        emit deactivated();
    }
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and do
    // not activate the form.
    if (!event->spontaneous() && !unloaded_)
        setActive(true);
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides, such as minimising, neither deactivate the form nor end a modal wait.
    if (event->spontaneous())
        return;
    setActive(false);
    emit hidden();
}

void Form::closeEvent(QCloseEvent *event)
{
    // The close box unloads the form, unless its unload handler refuses.
    if (unloaded_ || Unload())
        event->accept();
    else
        event->ignore();
}

MainForm::MainForm(QWidget *parent) : QMainWindow(parent)
{}

MainForm::~MainForm()
{
    detail::forget(this);
}

void MainForm::runLoad()
{
    if (loadRun_)
        return;
    loadRun_ = true;
    MDIForm_Load();
}

bool MainForm::Unload()
{
    return detail::unloadSequence(
        this, unloaded_, unloading_, [this](bool &cancel) { Form_Unload(cancel); }, [this] { emit unloaded(); });
}

// Same as Form::closeEvent: the close box unloads the window unless the handler cancels.
void MainForm::closeEvent(QCloseEvent *event)
{
    if (unloaded_ || Unload())
        event->accept();
    else
        event->ignore();
}

} // namespace forms
