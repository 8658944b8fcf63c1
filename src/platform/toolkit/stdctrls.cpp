/*
 * Wraps Qt widgets in controls whose On… members act as events. Each constructor creates its
 * widget, passes it to the TControl or TWinControl base, keeps a typed pointer to it, and connects
 * Qt signals or event filters to the On… members. User actions reach the handlers through
 * Dispatch. Setters such as SetText and SetChecked call the handler directly, and only when the
 * value really changes; signal blockers keep those changes from reaching the user paths. The
 * ApplyFont overrides copy the control's Font into the widget, and text colour goes through
 * setTextColor.
 */
#include "toolkit/stdctrls.h"

#include "toolkit/application.h"
#include "toolkit/shown_text.h"
#include "toolkit/widgets_p.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QValidator>

namespace {

// Sets a text colour that stays the same while the window is disabled.
void setTextColor(QWidget* w, TColor c, QPalette::ColorRole role)
{
    // Every one of the three colour groups gets the colour; setting only the current group would
    // let the Disabled group's default colour show while the window is disabled.
    QPalette p = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, role, ToQColor(c));
    w->setPalette(p);
}

// A length limit in characters: a character outside the first plane takes two UTF-16 units, and a
// limit in units would cut it in half. What is too much is cut where typed or pasted text ends,
// just before the cursor, so the box keeps what it held, as a full box refuses typing.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

    State validate(QString& text, int& pos) const override
    {
        // Excess is counted in characters: the units beyond the limit, less one for each surrogate
        // pair. Example: a limit of 2 and the text "ab" plus one emoji (4 units, 1 pair) give 4 -
        // 2 - 1 = 1.
        qsizetype excess = text.size() - limit_;
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
                --excess;
        qsizetype start = pos;
        // Walks back from the cursor one character per unit of excess, taking a whole pair in one
        // step. In the example the emoji goes as two units, the text becomes "ab" and the cursor
        // lands at 2. Text after the cursor is never touched.
        for (; excess > 0 && start > 0; --excess)
            start -=
                start > 1 && text[start - 1].isLowSurrogate() && text[start - 2].isHighSurrogate() ? 2 : 1;
        text.remove(start, pos - start);
        pos = int(start);
        // Always Acceptable, because the text has been cut to size rather than refused.
        return Acceptable;
    }

private:
    int limit_;
};

// Turns typed keys into key-press events: 13 for Enter, 27 for Esc, else the character.
class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, TObject* sender, TKeyPressEvent* handler, std::function<void()> onEnter = {})
        : QObject(parent), sender_(sender), handler_(handler), onEnter_(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QChar key;
        // A key with no text of its own, such as an arrow, returns false before the handler runs,
        // so the handler only sees 13, 27 or a typed character.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            key = QChar(13);
        else if (k->key() == Qt::Key_Escape)
            key = QChar(27);
        else if (!k->text().isEmpty())
            key = k->text().front();
        else
            return false;
        // The handler gets the key by reference, through a pointer to the owner's event member. So
        // a handler assigned after construction is still called, and a handler that sets the key
        // to null swallows the keystroke.
        if (*handler_)
            Dispatch([&] { (*handler_)(sender_, key); });
        if (key.isNull())
            return true;
        // Enter reaches onEnter_ only if the handler left it unchanged. The event is then consumed
        // so the widget does not also act on it.
        if (key == QChar(13) && onEnter_) {
            Dispatch(onEnter_);
            return true;
        }
        return false;
    }

private:
    TObject* sender_;
    TKeyPressEvent* handler_;
    std::function<void()> onEnter_;
};

// Selects an edit's whole text when the focus comes from the keyboard, from the program or with its
// window's opening, so that typing replaces it. A click places the caret, and a window the user comes
// back to keeps the caret where it was.
class SelectOnFocus : public QObject {
public:
    explicit SelectOnFocus(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Hiding re-arms the flag, so the first activation focus after the next show counts as an
        // opening again.
        if (e->type() == QEvent::Hide) {
            opening_ = true;
        } else if (e->type() == QEvent::FocusIn) {
            switch (static_cast<QFocusEvent*>(e)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::OtherFocusReason:
                edit_->selectAll();
                break;
            case Qt::ActiveWindowFocusReason:
                if (opening_)
                    edit_->selectAll();
                break;
            default:
                break;
            }
            // Any focus-in, a mouse click included, ends the opening, so a later switch back to
            // the window does not select.
            opening_ = false;
        }
        // Never consumes the event, so the edit still handles focus and hide itself.
        return false;
    }

private:
    QLineEdit* edit_;
    bool opening_ = true;
};

} // namespace

// ---- TLabel

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, new ClickLabel), label_(static_cast<ClickLabel*>(widget_))
{
    // Plain text keeps markup characters in captions from being interpreted.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    static_cast<ClickLabel*>(label_)->clicked = [this] { return RunClick(OnClick, this); };
    ApplyFont();
}

void TLabel::SetCaption(const QString& c)
{
    caption_ = c;
    // The widget shows ShownText of the caption, while Caption returns the caption as set. Fit
    // runs after setText so that it measures the shown text.
    label_->setText(ShownText(c));
    Fit();
}

void TLabel::SetAutoSize(bool a)
{
    autoSize_ = a;
    Fit();
}

void TLabel::SetShrinkToFit(bool s)
{
    shrinkToFit_ = s;
    // Goes through ApplyFont so that turning shrinking off restores the full font; Fit alone
    // returns early and would leave the reduced size.
    ApplyFont();
}

void TLabel::Fit()
{
    // Auto-size runs first, so a shrinking label is measured at its new width.
    if (autoSize_)
        label_->resize(label_->sizeHint());
    if (!shrinkToFit_)
        return;
    // Starts from the set font each time, so the text grows back when the caption gets shorter.
    // Example: at 14 px, a text 120 px wide in a 100 px label drops one pixel at a time until it
    // fits or reaches 6 px. The loop works in pixel sizes; a font sized in points reports -1 and
    // is left unchanged.
    QFont f = Font().ToQFont();
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(label_->text()) > label_->width())
        f.setPixelSize(f.pixelSize() - 1);
    label_->setFont(f);
}

void TLabel::SetAlignment(TAlignment a)
{
    Qt::Alignment h = a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    label_->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetWordWrap(bool w)
{
    label_->setWordWrap(w);
}

void TLabel::ApplyFont()
{
    label_->setFont(Font().ToQFont());
    setTextColor(label_, Font().Color, QPalette::WindowText);
    Fit();
}

// ---- TEdit

TEdit::TEdit(TWinControl* parent)
    : TWinControl(parent, new QLineEdit), edit_(static_cast<QLineEdit*>(widget_))
{
    // textEdited fires only for the user's edits, so an OnChange caused by code comes from SetText
    // alone.
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString&) {
        if (OnChange)
            Dispatch([this] { OnChange(this); });
    });
    edit_->installEventFilter(new KeyFilter(edit_, this, &OnKeyPress));
    edit_->installEventFilter(new SelectOnFocus(edit_));
}

void TEdit::SetFocus()
{
    // A box that already holds the focus gets no FocusIn, so the selection is made here directly.
    TWinControl::SetFocus();
    edit_->selectAll();
}

QString TEdit::Text() const
{
    return edit_->text();
}

void TEdit::SetText(const QString& t)
{
    // Equal text returns early, so a no-op never fires OnChange; otherwise OnChange runs at once
    // rather than through Dispatch.
    if (t == edit_->text())
        return;
    edit_->setText(t);
    if (OnChange)
        OnChange(this);
}

void TEdit::SetMaxLength(int n)
{
    // The previous validator is deleted before a new one is set. A length of zero or less removes
    // the limit.
    delete edit_->validator();
    edit_->setValidator(n > 0 ? new CharacterLimit(n, edit_) : nullptr);
}

void TEdit::ApplyFont()
{
    edit_->setFont(Font().ToQFont());
    // The default window-text colour leaves the palette alone, so the style's own text colour
    // stays.
    if (Font().Color != clWindowText)
        setTextColor(edit_, Font().Color, QPalette::Text);
}

TLabeledEdit::TLabeledEdit(TWinControl* parent) : TEdit(parent), EditLabel(new TLabel(parent))
{
    EditLabel->SetAutoSize(true);
}

void TLabeledEdit::PlaceLabel()
{
    EditLabel->SetLeft(Left());
    // Puts the label 3 px above the edit and aligns it with the edit's left edge. Example: an edit
    // at top 30 with a 13 px label puts the label at 14. Call it again after the edit moves, since
    // nothing here moves the label along with it.
    EditLabel->SetTop(Top() - EditLabel->Height() - 3);
}

// ---- TButton

TButton::TButton(TWinControl* parent)
    : TWinControl(parent, new QPushButton), button_(static_cast<QPushButton*>(widget_))
{
    // Without auto-default, a focused button does not become the dialog's default, and Enter is
    // left to the key filter below.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] {
        if (OnClick)
            Dispatch([this] { OnClick(this); });
    });
    // Enter on a focused button presses it.
    button_->installEventFilter(new KeyFilter(button_, this, &OnKeyPress, [this] { Click(); }));
}

QString TButton::Caption() const
{
    return button_->text();
}
void TButton::SetCaption(const QString& c)
{
    button_->setText(c);
}

void TButton::Click()
{
    // Runs the handler directly, not through Dispatch as a mouse click does.
    if (OnClick)
        OnClick(this);
}

// ---- TCheckBox

TCheckBox::TCheckBox(TWinControl* parent)
    : TWinControl(parent, new QCheckBox), box_(static_cast<QCheckBox*>(widget_))
{
    QObject::connect(box_, &QCheckBox::clicked, box_, [this](bool c) {
        // clicked comes only from the user, so checked_ is updated here; changes made from code go
        // through SetChecked.
        checked_ = c;
        if (OnClick)
            Dispatch([this] { OnClick(this); });
    });
}

void TCheckBox::SetCaption(const QString& c)
{
    box_->setText(c);
}

void TCheckBox::SetChecked(bool c)
{
    if (c == checked_)
        return;
    checked_ = c;
    // Blocks the widget's signals so the change made from code does not reach the user path;
    // OnClick then runs once, directly.
    const QSignalBlocker block(box_);
    box_->setChecked(c);
    if (OnClick)
        OnClick(this);
}

void TCheckBox::ApplyFont()
{
    box_->setFont(Font().ToQFont());
    if (Font().Color != clWindowText)
        setTextColor(box_, Font().Color, QPalette::WindowText);
}

// ---- TComboBox

ComboWidget::ComboWidget(TComboBox* owner, QWidget* parent) : QComboBox(parent), owner_(owner)
{
    QObject::connect(this, &QComboBox::activated, this, [this](int) {
        // While the list is open, or its close-up is still pending, the choice is left to
        // OnCloseUp. OnSelect therefore reports only keys and the wheel on a closed box.
        if (closeUpPending_ || view()->isVisible())
            return;
        if (owner_->OnSelect)
            Dispatch([this] { owner_->OnSelect(owner_); });
    });
}

void ComboWidget::showPopup()
{
    popupOpen_ = true;
    QComboBox::showPopup();
}

void ComboWidget::hidePopup()
{
    QComboBox::hidePopup();
    // Qt also hides a list that never opened, for instance when the window is disabled.
    if (!popupOpen_ || closeUpPending_)
        return;
    popupOpen_ = false;
    // The choice is applied after the list hides: report the close-up once it has.
    closeUpPending_ = true;
    // The zero-delay timer runs after the events already queued, once the choice has been applied.
    // Until then, closeUpPending_ keeps further hides and activations quiet.
    QTimer::singleShot(0, this, [this] {
        closeUpPending_ = false;
        if (owner_->OnCloseUp)
            Dispatch([this] { owner_->OnCloseUp(owner_); });
    });
}

TComboBox::TComboBox(TWinControl* parent) : TWinControl(parent, new ComboWidget(this, nullptr))
{
    combo_ = static_cast<ComboWidget*>(widget_);
    combo_->setEditable(false);
}

void TComboBox::Clear()
{
    const QSignalBlocker block(combo_);
    combo_->clear();
    // Index -1 is set explicitly, so nothing is selected after clearing.
    combo_->setCurrentIndex(-1);
}

void TComboBox::Add(const QString& item)
{
    const QSignalBlocker block(combo_);
    // A non-editable box selects its first item when one is added to an empty list. Restoring the
    // kept index undoes that, so after Clear and then Add the index stays -1.
    const int keep = combo_->currentIndex();
    combo_->addItem(item);
    combo_->setCurrentIndex(keep);
}

int TComboBox::Count() const
{
    return combo_->count();
}
QString TComboBox::Item(int i) const
{
    return combo_->itemText(i);
}

void TComboBox::SetItem(int i, const QString& text)
{
    const QSignalBlocker block(combo_);
    combo_->setItemText(i, text);
}

int TComboBox::ItemIndex() const
{
    return combo_->currentIndex();
}

void TComboBox::SetItemIndex(int i)
{
    const QSignalBlocker block(combo_);
    // An out-of-range index, negatives included, selects nothing instead of keeping the old
    // choice.
    combo_->setCurrentIndex(i >= 0 && i < combo_->count() ? i : -1);
}

QString TComboBox::Text() const
{
    return combo_->currentIndex() >= 0 ? combo_->currentText() : QString();
}
void TComboBox::SetDropDownCount(int n)
{
    combo_->setMaxVisibleItems(n);
}

// ---- TPanel, TGroupBox

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, new AlignHost(this, nullptr))
{
    static_cast<AlignHost*>(widget_)->clicked = [this] { return RunClick(OnClick, this); };
}

TScrollBox::TScrollBox(TWinControl* parent)
    : TWinControl(parent, new QScrollArea, new AlignHost(this, nullptr))
{
    auto* area = static_cast<QScrollArea*>(widget_);
    area->setFrameShape(QFrame::NoFrame);
    // The client is resized along with the area, so it is never wider than the box; only its
    // minimum height makes it scroll.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(ClientWidget());
}

void TScrollBox::SetMinClientHeight(int h)
{
    ClientWidget()->setMinimumHeight(h);
}

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, new QGroupBox), box_(static_cast<QGroupBox*>(widget_))
{
}

void TGroupBox::SetCaption(const QString& c)
{
    box_->setTitle(c);
}

void TGroupBox::ApplyFont()
{
    box_->setFont(Font().ToQFont());
    // As in TEdit and TCheckBox, the default colour leaves the palette alone.
    if (Font().Color != clWindowText)
        setTextColor(box_, Font().Color, QPalette::WindowText);
}
