/*
 * Wraps Qt widgets in a tree of controls. Each control marks its widget with its own address, so
 * any widget, even an inner one, leads back to its control, and each control enters its parent's
 * child list. Changes of size, visibility or alignment make the parent lay its aligned children
 * out again. AlignHost resizes and releases of the mouse on hosts and labels run click handlers
 * through Dispatch, so a failing handler shows an error box and the program goes on.
 */
#include "toolkit/controls.h"

#include "system/sysutils.h"
#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/widgets_p.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

// Property name under which a widget holds its control's address as an integer; FromWidget reads
// it back.
static const char* kControlProperty = "krv_tcontrol";

TControl::TControl(TWinControl* parent, QWidget* widget)
    : widget_(widget), liveWidget_(widget), parent_(parent)
{
    widget_->setProperty(kControlProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    if (parent_) {
        // Placed in the parent's client widget, so a control with a separate client area holds its
        // children there.
        widget_->setParent(parent_->ClientWidget());
        parent_->AddChild(this);
        widget_->show();
    }
}

// The widget is gone already when the form frees its controls (see the class). A control freed on
// its own takes its widget along, so that no widget leads back to it.
TControl::~TControl()
{
    if (parent_)
        parent_->RemoveChild(this);
    // Null once the widget has been deleted elsewhere, so a widget is never deleted twice.
    if (liveWidget_) {
        liveWidget_->setProperty(kControlProperty, QVariant());
        delete liveWidget_.data();
    }
}

TControl* TControl::FromWidget(const QWidget* w)
{
    // Walks up the parent widgets, so focus or a click on an inner widget of a compound control
    // still finds it; the nearest marked widget wins.
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return reinterpret_cast<TControl*>(v.value<quintptr>());
    }
    return nullptr;
}

TForm* TControl::Form() const
{
    const TControl* c = this;
    // The root of the tree; the result is null when that root is not a TForm.
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

int TControl::Left() const
{
    return widget_->x();
}
int TControl::Top() const
{
    return widget_->y();
}
int TControl::Width() const
{
    return widget_->width();
}
int TControl::Height() const
{
    return widget_->height();
}
void TControl::SetLeft(int v)
{
    // A move does not realign; only size, visibility and alignment change the room that aligned
    // siblings take.
    widget_->move(v, widget_->y());
}
void TControl::SetTop(int v)
{
    widget_->move(widget_->x(), v);
}

void TControl::SetWidth(int v)
{
    widget_->resize(v, widget_->height());
    if (parent_)
        parent_->Realign();
}

void TControl::SetHeight(int v)
{
    widget_->resize(widget_->width(), v);
    if (parent_)
        parent_->Realign();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
    if (parent_)
        parent_->Realign();
}

void TControl::SetVisible(bool v)
{
    visible_ = v;
    widget_->setVisible(v);
    if (parent_)
        parent_->Realign();
}

bool TControl::Showing() const
{
    // One hidden control anywhere up to the root makes this one not showing.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->Visible())
            return false;
    return true;
}

void TControl::SetEnabled(bool v)
{
    enabled_ = v;
    widget_->setEnabled(v);
}

void TControl::SetAlign(TAlign a)
{
    align_ = a;
    if (parent_)
        parent_->Realign();
}

void TControl::SetHint(const QString& h)
{
    hint_ = h;
    widget_->setToolTip(h);
}

void TControl::SetCursor(TCursor c)
{
    // Only the hand is mapped; every other cursor value becomes the arrow.
    widget_->setCursor(c == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TControl::SetColor(TColor c)
{
    color_ = c;
    colorSet_ = true;
    QWidget* target = widget_;
    // A windowed control with a separate client widget colours that client as well, so the colour
    // covers its whole area; autofill makes Qt paint the Window role.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        target = w->ClientWidget();
    QPalette p = target->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    target->setPalette(p);
    target->setAutoFillBackground(true);
    if (target != widget_) {
        widget_->setPalette(p);
        widget_->setAutoFillBackground(true);
    }
}

void TControl::SetFont(const TFont& f)
{
    font_ = f;
    ApplyFont();
}

void TControl::ApplyFont()
{
    widget_->setFont(font_.ToQFont());
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    // With this policy Qt emits customContextMenuRequested instead of showing a menu of its own.
    widget_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget_, &QWidget::customContextMenuRequested, widget_, [this, menu](const QPoint& pos) {
        // A scrolling view reports the position in its viewport, below its title row.
        const auto* view = qobject_cast<QAbstractScrollArea*>(widget_);
        const QPoint g = (view ? view->viewport() : widget_)->mapToGlobal(pos);
        menu->Popup(g.x(), g.y());
    });
}

TWinControl::TWinControl(TWinControl* parent, QWidget* widget, QWidget* client)
    : TControl(parent, widget), client_(client ? client : widget)
{
}

TWinControl::~TWinControl()
{
    // Each child leaves the list as it goes; the last placed goes first.
    while (!children_.empty())
        delete children_.back();
}

void TWinControl::RemoveChild(TControl* c)
{
    std::erase(children_, c);
}

bool TWinControl::CanFocus() const
{
    // Every control up to the root must be visible and enabled, and the form too; Form is null
    // when the root is no form.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    const TForm* f = Form();
    return f && f->Visible() && f->Enabled();
}

bool TWinControl::Focused() const
{
    const TForm* f = Form();
    // Only the active form's remembered control counts as focused.
    return f && Application && Application->ActiveForm() == f && f->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw Exception("Cannot focus a disabled or invisible window");
    TForm* f = Form();
    f->SetActiveControl(this);
    widget_->setFocus(Qt::OtherFocusReason);
}

void TWinControl::Realign()
{
    // r is the area still free. Example: a 400x300 client with a top child 30 high and a bottom
    // child 20 high: the top child gets y 0, r's top becomes 30; the bottom child gets y 299+1-20
    // = 280, r's bottom becomes 279; a client child then gets 400x250 at y 30.
    QRect r(0, 0, client_->width(), client_->height());
    auto place = [&](TAlign kind) {
        for (TControl* c : children_) {
            if (c->Align() != kind || !c->Visible())
                continue;
            QWidget* w = c->Handle();
            switch (kind) {
            case alTop:
                w->setGeometry(r.left(), r.top(), r.width(), w->height());
                r.setTop(r.top() + w->height());
                break;
            case alBottom:
                w->setGeometry(r.left(), r.bottom() + 1 - w->height(), r.width(), w->height());
                r.setBottom(r.bottom() - w->height());
                break;
            case alLeft:
                w->setGeometry(r.left(), r.top(), w->width(), r.height());
                r.setLeft(r.left() + w->width());
                break;
            case alRight:
                w->setGeometry(r.right() + 1 - w->width(), r.top(), w->width(), r.height());
                r.setRight(r.right() - w->width());
                break;
            case alClient:
                // A client child takes nothing from r, so several of them cover the same
                // rectangle.
                w->setGeometry(r);
                break;
            case alNone:
                break;
            }
        }
    };
    // All top children are placed first, then bottom, left, right and client, each kind in child
    // order, so top and bottom bars span the full width whatever the order of the children.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient})
        place(a);
}

void AlignHost::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (owner_)
        owner_->Realign();
}

bool RunClick(const std::function<void(TObject*)>& handler, TObject* sender)
{
    // False with no handler; a handler that throws still counts as run, since Dispatch catches
    // what escapes it.
    if (!handler)
        return false;
    Dispatch([&] { handler(sender); });
    return true;
}

void AlignHost::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    // Accepted only when a click handler ran, so the release does not also reach the parent
    // widget.
    if (clicked && clicked())
        e->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (clicked && clicked())
        e->accept();
}
