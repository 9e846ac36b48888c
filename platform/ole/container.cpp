/*
 * Hosts a COM control inside a Qt widget: it creates the control from a ProgID or CLSID, loads its
 * saved state from a stream or a property bag, connects the control's default event interface and
 * its property-change notifications, and lays out the widget the control hands back. The Site
 * object is handed to the control before loading. It answers ambient property queries from the
 * container's State and forwards focus changes. The Site and both sinks reach the container only
 * through QPointer or callbacks that detach clears, so COM references that outlive the container
 * do nothing. Creation always runs destroyControl, CoCreateInstance, SetSite, initialise and
 * activate in that order, and any failure on the way calls destroyControl.
 */
#include "ole/container.h"
#include "com/activation.h"
#include "com/dispimpl.h"
#include "ole/olecolor.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>

namespace ole {

namespace {

// Forwards IPropertyNotifySink calls to two callbacks. After detach, OnChanged does nothing and
// OnRequestEdit allows every edit.
class NotifySink final : public com::ComObject<IPropertyNotifySink>
{
public:
    NotifySink(std::function<void(DISPID)> changed, std::function<bool(DISPID)> request)
        : ComObject(com::ModuleCount::NotCounted), changed_(std::move(changed)), request_(std::move(request))
    {}
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID dispid) override
    {
        if (changed_)
            changed_(dispid);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID dispid) override
    {
        // S_FALSE refuses the edit; when no callback is set, the edit is allowed.
        return !request_ || request_(dispid) ? S_OK : S_FALSE;
    }
    void detach()
    {
        changed_ = nullptr;
        request_ = nullptr;
    }

private:
    std::function<void(DISPID)> changed_;
    std::function<bool(DISPID)> request_;
};

} // namespace

// The control's view of its container. Because owner_ is a QPointer, a site the control still
// holds after the container is gone gives a null widget, and every ambient query on it fails with
// DISP_E_MEMBERNOTFOUND.
class ControlContainer::Site final : public com::ComObject<IControlSite, IDispatch>
{
public:
    explicit Site(ControlContainer *owner) : ComObject(com::ModuleCount::NotCounted), owner_(owner) {}
    void detach() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE GetAmbientProperty(DISPID dispid, VARIANT *value) override;
    HRESULT STDMETHODCALLTYPE GetContainerWidget(QWidget **pp) override
    {
        if (!pp)
            return E_POINTER;
        *pp = owner_.data();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL got) override
    {
        if (owner_)
            Q_EMIT owner_->controlFocusChanged(got != FALSE);
        return S_OK;
    }
    // Resize requests from the control are declined; only layoutControl sets the hosted widget's
    // geometry.
    HRESULT STDMETHODCALLTYPE RequestResize(LONG, LONG) override { return S_FALSE; }

    // Ambient properties are also readable through IDispatch (property get by DISPID).
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *p) override
    {
        if (!p)
            return E_POINTER;
        *p = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **pp) override
    {
        if (pp)
            *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    // Serves only property gets with IID_NULL and no arguments, each through GetAmbientProperty.
    // So every ambient DISPID answers the same way here as through IControlSite.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS *params, VARIANT *result,
                                     EXCEPINFO *, UINT *) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (!(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (params && params->cArgs)
            return DISP_E_BADPARAMCOUNT;
        if (!result)
            return E_POINTER;
        return GetAmbientProperty(dispid, result);
    }

private:
    QPointer<ControlContainer> owner_;
};

// Each connection point is kept with its cookie so that destroyControl can Unadvise it. A point
// reset after a failed Advise means there is nothing to undo.
struct ControlContainer::State
{
    com::ComPtr<IUnknown> control;
    com::ComPtr<IQtControl> qt;
    QPointer<QWidget> widget;
    com::ComPtr<Site> site;
    com::ComPtr<com::DispatchSink> sink;
    com::ComPtr<IConnectionPoint> eventPoint;
    DWORD eventCookie = 0;
    IID eventIid = GUID_NULL;
    com::ComPtr<NotifySink> notify;
    com::ComPtr<IConnectionPoint> notifyPoint;
    DWORD notifyCookie = 0;

    // Defaults before any setter runs: the application font, the button face and text system
    // colours, user mode on, a German locale, an empty display name and edits allowed.
    QFont font = QApplication::font();
    // Built on the first font query and dropped by setAmbientFont, so the next query builds it
    // again from the new font.
    com::ComPtr<IFontDisp> fontObject;
    OLE_COLOR back = systemColor(COLOR_BTNFACE);
    OLE_COLOR fore = systemColor(COLOR_BTNTEXT);
    bool userMode = true;
    LCID lcid = LOCALE_GERMAN;
    QString displayName;
    bool allowEdits = true;
    EventHandler handler;
};

HRESULT STDMETHODCALLTYPE ControlContainer::Site::GetAmbientProperty(DISPID dispid, VARIANT *value)
{
    if (!value)
        return E_POINTER;
    // The VARIANT is initialised before any return, so the caller never gets one with stale
    // contents, even on failure.
    VariantInit(value);
    if (!owner_)
        return DISP_E_MEMBERNOTFOUND;
    State &s = *owner_->d;
    switch (dispid) {
    case DISPID_AMBIENT_BACKCOLOR:
        value->vt = VT_I4;
        value->lVal = LONG(s.back);
        return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
        value->vt = VT_I4;
        value->lVal = LONG(s.fore);
        return S_OK;
    case DISPID_AMBIENT_FONT:
        if (!s.fontObject)
            s.fontObject = createFont(s.font);
        if (!s.fontObject)
            return E_OUTOFMEMORY;
        value->vt = VT_DISPATCH;
        value->pdispVal = s.fontObject.get();
        // The VARIANT takes its own reference for the caller to release, and fontObject keeps the
        // container's reference.
        value->pdispVal->AddRef();
        return S_OK;
    case DISPID_AMBIENT_USERMODE:
        value->vt = VT_BOOL;
        value->boolVal = s.userMode ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_LOCALEID:
        value->vt = VT_I4;
        value->lVal = LONG(s.lcid);
        return S_OK;
    case DISPID_AMBIENT_DISPLAYNAME:
        value->vt = VT_BSTR;
        value->bstrVal = com::allocBstr(s.displayName);
        return S_OK;
    // These answer with fixed values that no setter changes.
    case DISPID_AMBIENT_MESSAGEREFLECT:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
        value->vt = VT_BOOL;
        value->boolVal = VARIANT_FALSE;
        return S_OK;
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
    case DISPID_AMBIENT_AUTOCLIP:
        value->vt = VT_BOOL;
        value->boolVal = VARIANT_TRUE;
        return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

ControlContainer::ControlContainer(QWidget *parent) : QWidget(parent), d(std::make_unique<State>())
{
    // The site exists from construction on, before any control is created.
    d->site = com::ComPtr<Site>(new Site(this));
}

ControlContainer::~ControlContainer()
{
    // Teardown runs while the site still has its owner. detach then cuts any site reference the
    // control may have kept.
    destroyControl();
    d->site->detach();
}

HRESULT ControlContainer::createControl(const QString &progId)
{
    CLSID clsid;
    std::u16string p = progId.toStdU16String();
    // An unknown ProgID fails here, and its HRESULT is returned unchanged.
    HRESULT hr = CLSIDFromProgID(p.c_str(), &clsid);
    if (FAILED(hr))
        return hr;
    return createControl(clsid);
}

HRESULT ControlContainer::createControl(const CLSID &clsid)
{
    // The cast selects the IStream overload; a bare nullptr would be ambiguous between it and the
    // IPropertyBag overload.
    return createControl(clsid, static_cast<IStream *>(nullptr));
}

namespace {
// A given stream or bag must be loadable, otherwise the result is E_NOINTERFACE. With neither, the
// control is initialised as new through IPersistStreamInit first, then IPersistPropertyBag. A
// control with neither interface is accepted as it is.
HRESULT initialise(IUnknown *control, IStream *stream, IPropertyBag *bag)
{
    if (stream) {
        com::ComPtr<IPersistStreamInit> p;
        if (FAILED(control->QueryInterface(IID_IPersistStreamInit, p.putVoid())) || !p)
            return E_NOINTERFACE;
        return p->Load(stream);
    }
    if (bag) {
        com::ComPtr<IPersistPropertyBag> p;
        if (FAILED(control->QueryInterface(IID_IPersistPropertyBag, p.putVoid())) || !p)
            return E_NOINTERFACE;
        return p->Load(bag, nullptr);
    }
    com::ComPtr<IPersistStreamInit> ps;
    if (SUCCEEDED(control->QueryInterface(IID_IPersistStreamInit, ps.putVoid())) && ps)
        return ps->InitNew();
    com::ComPtr<IPersistPropertyBag> pb;
    if (SUCCEEDED(control->QueryInterface(IID_IPersistPropertyBag, pb.putVoid())) && pb)
        return pb->InitNew();
    return S_OK;
}
} // namespace

HRESULT ControlContainer::createControl(const CLSID &clsid, IStream *load)
{
    return create(clsid, load, nullptr);
}

HRESULT ControlContainer::createControl(const CLSID &clsid, IPropertyBag *load)
{
    return create(clsid, nullptr, load);
}

HRESULT ControlContainer::create(const CLSID &clsid, IStream *stream, IPropertyBag *bag)
{
    // Any existing control is torn down first, so the container hosts at most one control.
    destroyControl();
    com::ComPtr<IUnknown> control;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control.putVoid());
    if (FAILED(hr))
        return hr;
    // The control is stored before the IQtControl check so that destroyControl on failure releases
    // it.
    d->control = control;
    // IQtControl is required, since siting, activation and ambient notices all go through it.
    if (FAILED(control->QueryInterface(IID_IQtControl, d->qt.putVoid())) || !d->qt) {
        destroyControl();
        return E_NOINTERFACE;
    }
    // the site comes first, so that loading can read ambient properties
    d->qt->SetSite(d->site.get());
    hr = initialise(control.get(), stream, bag);
    if (FAILED(hr)) {
        destroyControl();
        return hr;
    }
    return activate(control.get());
}

HRESULT ControlContainer::activate(IUnknown *control)
{
    HRESULT hr = S_OK;
    // events: the default source interface
    com::ComPtr<IProvideClassInfo2> info;
    com::ComPtr<IConnectionPointContainer> cpc;
    control->QueryInterface(IID_IConnectionPointContainer, cpc.putVoid());
    // Events are optional: a control without class info, connection points or a default source
    // interface still activates, only without events.
    if (SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo2, info.putVoid())) && info && cpc) {
        IID source;
        if (SUCCEEDED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source)) &&
            SUCCEEDED(cpc->FindConnectionPoint(source, d->eventPoint.put())) && d->eventPoint) {
            // The sink holds only a QPointer, so an event that arrives after the container is
            // deleted is dropped.
            QPointer<ControlContainer> self(this);
            d->sink = com::ComPtr<com::DispatchSink>(
                new com::DispatchSink(source, [self](DISPID dispid, DISPPARAMS *params, VARIANT *) {
                    if (self)
                        self->dispatchEvent(dispid, params);
                    return S_OK;
                }));
            // eventIid is set only after Advise succeeds, so eventInterface returns GUID_NULL when
            // no events are connected.
            if (SUCCEEDED(d->eventPoint->Advise(static_cast<IDispatch *>(d->sink.get()), &d->eventCookie)))
                d->eventIid = source;
            else
                d->eventPoint.reset();
        }
    }
    if (cpc && SUCCEEDED(cpc->FindConnectionPoint(IID_IPropertyNotifySink, d->notifyPoint.put())) && d->notifyPoint) {
        QPointer<ControlContainer> self(this);
        d->notify = com::ComPtr<NotifySink>(new NotifySink(
            [self](DISPID id) {
                if (self)
                    Q_EMIT self->propertyChanged(int(id));
            },
            [self](DISPID) { return !self || self->d->allowEdits; }));
        if (FAILED(d->notifyPoint->Advise(d->notify.get(), &d->notifyCookie)))
            d->notifyPoint.reset();
    }

    QWidget *w = nullptr;
    // A failure here destroys the control, which undoes the connections made above. The control
    // may hand back no widget, and then there is nothing to lay out.
    hr = d->qt->Activate(this, &w);
    if (FAILED(hr)) {
        destroyControl();
        return hr;
    }
    d->widget = w;
    if (w) {
        // The widget is reparented to the container so that the contentsRect geometry from
        // layoutControl is in the container's coordinates.
        if (w->parentWidget() != this)
            w->setParent(this);
        layoutControl();
        w->show();
    }
    return S_OK;
}

void ControlContainer::destroyControl()
{
    // Connections are cut and the sinks silenced before Deactivate, so late callbacks find no
    // handler. Each step checks its member first, so a call with no control, or a second call,
    // does nothing more.
    if (d->eventPoint) {
        d->eventPoint->Unadvise(d->eventCookie);
        d->eventPoint.reset();
    }
    if (d->sink) {
        d->sink->setHandler(nullptr);
        d->sink.reset();
    }
    d->eventIid = GUID_NULL;
    if (d->notifyPoint) {
        d->notifyPoint->Unadvise(d->notifyCookie);
        d->notifyPoint.reset();
    }
    if (d->notify) {
        d->notify->detach();
        d->notify.reset();
    }
    if (d->qt) {
        d->qt->Deactivate();
        d->qt->SetSite(nullptr);
        d->qt.reset();
    }
    // Only the pointer is cleared here; the widget itself is not deleted in this method.
    d->widget = nullptr;
    d->control.reset();
}

bool ControlContainer::hasControl() const
{
    return bool(d->control);
}
IUnknown *ControlContainer::controlUnknown() const
{
    return d->control.get();
}
com::ComPtr<IDispatch> ControlContainer::controlDispatch() const
{
    return control<IDispatch>();
}
QWidget *ControlContainer::controlWidget() const
{
    return d->widget.data();
}
IID ControlContainer::eventInterface() const
{
    return d->eventIid;
}

// Returns E_NOINTERFACE when no control is hosted or the control has no IDispatch; the setters and
// callMethod below do the same.
HRESULT ControlContainer::getProperty(DISPID dispid, VARIANT *value) const
{
    auto disp = controlDispatch();
    if (!disp)
        return E_NOINTERFACE;
    return com::dispGet(disp.get(), dispid, value);
}

HRESULT ControlContainer::setProperty(DISPID dispid, const VARIANT &value)
{
    auto disp = controlDispatch();
    if (!disp)
        return E_NOINTERFACE;
    return com::dispPut(disp.get(), dispid, value);
}

HRESULT ControlContainer::callMethod(DISPID dispid, std::initializer_list<VARIANT> args, VARIANT *result)
{
    auto disp = controlDispatch();
    if (!disp)
        return E_NOINTERFACE;
    return com::dispCall(disp.get(), dispid, args, result);
}

void ControlContainer::setAmbientFont(const QFont &font)
{
    d->font = font;
    // Dropping the font object makes the next font query build it from the new font, and
    // notifyAmbient then tells a live control to ask again.
    d->fontObject.reset();
    notifyAmbient(DISPID_AMBIENT_FONT);
}
QFont ControlContainer::ambientFont() const
{
    return d->font;
}
void ControlContainer::setAmbientBackColor(OLE_COLOR c)
{
    d->back = c;
    notifyAmbient(DISPID_AMBIENT_BACKCOLOR);
}
OLE_COLOR ControlContainer::ambientBackColor() const
{
    return d->back;
}
void ControlContainer::setAmbientForeColor(OLE_COLOR c)
{
    d->fore = c;
    notifyAmbient(DISPID_AMBIENT_FORECOLOR);
}
OLE_COLOR ControlContainer::ambientForeColor() const
{
    return d->fore;
}
void ControlContainer::setUserMode(bool userMode)
{
    d->userMode = userMode;
    notifyAmbient(DISPID_AMBIENT_USERMODE);
}
bool ControlContainer::userMode() const
{
    return d->userMode;
}
void ControlContainer::setLocaleId(LCID lcid)
{
    d->lcid = lcid;
    notifyAmbient(DISPID_AMBIENT_LOCALEID);
}
LCID ControlContainer::localeId() const
{
    return d->lcid;
}
void ControlContainer::setDisplayName(const QString &name)
{
    d->displayName = name;
    notifyAmbient(DISPID_AMBIENT_DISPLAYNAME);
}
// Read on each OnRequestEdit, so no notification is needed.
void ControlContainer::setAllowPropertyEdits(bool allow)
{
    d->allowEdits = allow;
}
void ControlContainer::setEventHandler(EventHandler handler)
{
    d->handler = std::move(handler);
}

void ControlContainer::dispatchEvent(DISPID dispid, DISPPARAMS *params)
{
    com::EventArgs args(params);
    if (d->handler) {
        // The handler may delete the container (or the window around it), as Qt's own widgets
        // allow inside their signals: then the signal is not raised.
        const QPointer<ControlContainer> self(this);
        // A copy is called, so a handler that replaces itself through setEventHandler does not
        // destroy the function that is running.
        EventHandler h = d->handler;
        h(dispid, args);
        if (!self)
            return;
    }
    // args is a local, so receivers may use the pointer only during the signal.
    Q_EMIT controlEvent(int(dispid), &args);
}

void ControlContainer::notifyAmbient(DISPID dispid)
{
    // With no control, nothing is told; the stored value is read whenever a control asks later.
    if (d->qt)
        d->qt->AmbientPropertyChanged(dispid);
}

void ControlContainer::layoutControl()
{
    // The widget fills contentsRect, so the container's margins stay free around it.
    if (d->widget)
        d->widget->setGeometry(contentsRect());
}

void ControlContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControl();
}

QSize ControlContainer::sizeHint() const
{
    if (!d->widget)
        return QWidget::sizeHint();
    const QMargins m = contentsMargins();
    // For example, a hint of 100x20 with margins of 2 on every side gives 104x24.
    return d->widget->sizeHint().grownBy(m);
}

QSize ControlContainer::minimumSizeHint() const
{
    if (!d->widget)
        return QWidget::minimumSizeHint();
    const QSize hint = d->widget->minimumSizeHint();
    // An invalid hint is passed on unchanged, so it still means "no hint" and does not turn into
    // the margins alone.
    return hint.isValid() ? hint.grownBy(contentsMargins()) : hint;
}

bool ControlContainer::event(QEvent *event)
{
    // The hosted widget's hints changed (its updateGeometry reaches its parent as a layout
    // request): the container's own layout is told in turn.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

} // namespace ole
