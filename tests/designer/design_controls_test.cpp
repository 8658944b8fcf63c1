// The card design controls: colours, fonts, shadow switches and distances, control boxes and
// card sizes.
#include "designer/designer_fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/extctrls.h"
#include "toolkit/stdctrls.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QTimer>

namespace {

class DesignControlsTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        start();
    }
    // The shadow's offset from its front label, right and down.
    static std::pair<int, int> offset(const TLabel* shadow, const TLabel* front)
    {
        return {shadow->Left() - front->Left(), shadow->Top() - front->Top()};
    }
};

// Steps are tried out of order (1, 3, 2, 0), so each one is checked after a different earlier step
// rather than after its neighbour. The pixel offset is always the step plus one; for example, step
// 2 gives 3 pixels right and 3 down.
TEST_F(DesignControlsTest, EachDistanceStepPlacesTheShadowAndSetsThePrintOffset)
{
    const struct {
        int step, pixels;
        double inches;
    } steps[] = {{1, 2, 0.014}, {3, 4, 0.03}, {2, 3, 0.02}, {0, 1, 0.006}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // The first bar moves only the main text's shadow and sets main_shadow_distance.
        Form1->TrackBar1->SetPosition(s.step);
        EXPECT_EQ(offset(Form1->head_txt2, Form1->head_txt), std::make_pair(s.pixels, s.pixels));
        EXPECT_DOUBLE_EQ(Unit1::main_shadow_distance, s.inches);

        // The second bar moves two shadows together, Label2 and other_txt_shadow, and sets
        // text_shadow_distance.
        Form1->TrackBar2->SetPosition(s.step);
        EXPECT_EQ(offset(Form1->Label2, Form1->Label1), std::make_pair(s.pixels, s.pixels));
        EXPECT_EQ(offset(Form1->other_txt_shadow, Form1->other_txt), std::make_pair(s.pixels, s.pixels));
        EXPECT_DOUBLE_EQ(Unit1::text_shadow_distance, s.inches);
    }
    // Seven is past the bar's top step of 3, so the bar holds at 3 and the shadow sits at that
    // step's 4 pixels.
    Form1->TrackBar1->SetPosition(7);
    EXPECT_EQ(Form1->TrackBar1->Position(), 3);
    EXPECT_EQ(offset(Form1->head_txt2, Form1->head_txt), std::make_pair(4, 4));
}

TEST_F(DesignControlsTest, MovingABarWhileItsSwitchIsOffTurnsTheShadowOn)
{
    // A fresh start has the main shadow switched off and its label hidden; without this
    // precondition the test would prove nothing about turning it on.
    ASSERT_FALSE(Form1->start_drop_shadow_chk->Checked());
    ASSERT_FALSE(Form1->head_txt2->Visible());
    Form1->TrackBar1->SetPosition(2);
    EXPECT_TRUE(Form1->start_drop_shadow_chk->Checked());
    EXPECT_TRUE(Form1->head_txt2->Visible());
    EXPECT_EQ(offset(Form1->head_txt2, Form1->head_txt), std::make_pair(3, 3));
    // The settings store the switch as "1" and the bar step as typed, so the next start restores
    // both.
    EXPECT_EQ(stored("main_d_SD"), "1");
    EXPECT_EQ(stored("trackbar_pos1"), "2");
    // The other switch is untouched.
    EXPECT_FALSE(Form1->drop_shadow_chk->Checked());
    EXPECT_FALSE(Form1->Label2->Visible());

    // Moving the second bar turns on its own switch, and that switch shows both text shadows.
    Form1->TrackBar2->SetPosition(1);
    EXPECT_TRUE(Form1->drop_shadow_chk->Checked());
    EXPECT_TRUE(Form1->Label2->Visible());
    EXPECT_TRUE(Form1->other_txt_shadow->Visible());
}

TEST_F(DesignControlsTest, ASwitchTurnedOffAndOnKeepsTheStep)
{
    Form1->TrackBar2->SetPosition(3);
    // Switching off hides both shadows controlled by the second bar but leaves the bar itself at
    // step 3.
    Form1->drop_shadow_chk->SetChecked(false);
    EXPECT_FALSE(Form1->Label2->Visible());
    EXPECT_FALSE(Form1->other_txt_shadow->Visible());
    EXPECT_EQ(Form1->TrackBar2->Position(), 3);
    // Stored as off at step 0, so the next start begins there.
    EXPECT_EQ(stored("d_SD"), "0");
    EXPECT_EQ(stored("trackbar_pos2"), "0");
    // Switching back on shows the shadows again at the bar's kept step 3: 4 pixels and 0.03
    // inches.
    Form1->drop_shadow_chk->SetChecked(true);
    EXPECT_TRUE(Form1->Label2->Visible());
    EXPECT_TRUE(Form1->other_txt_shadow->Visible());
    EXPECT_EQ(offset(Form1->Label2, Form1->Label1), std::make_pair(4, 4));
    EXPECT_DOUBLE_EQ(Unit1::text_shadow_distance, 0.03);
}

TEST_F(DesignControlsTest, TheTextColourRecoloursTheThreeFrontsAndTheShadowColourTheThreeShadows)
{
    // The shadow colour is recorded first so the test can show that choosing the text colour
    // leaves the shadows alone.
    const TColor shadows_before = Form1->Label2->Font().Color;
    // Queues the colour that the next colour dialog returns as if the user had chosen it.
    dialogs.colors.push_back(0x00A000);
    Form1->Image2->OnClick(Form1->Image2);
    for (const TLabel* l : {Form1->Label1, Form1->head_txt, Form1->other_txt})
        EXPECT_EQ(l->Font().Color, 0x00A000) << l->Name.toStdString();
    // The dialog keeps the chosen colour, so its next run opens on it.
    EXPECT_EQ(Form1->ColorDialog1->Color, 0x00A000);
    EXPECT_EQ(Form1->Label2->Font().Color, shadows_before);

    dialogs.colors.push_back(0x404040);
    Form1->Image3->OnClick(Form1->Image3);
    for (const TLabel* l : {Form1->Label2, Form1->head_txt2, Form1->other_txt_shadow})
        EXPECT_EQ(l->Font().Color, 0x404040) << l->Name.toStdString();
    EXPECT_EQ(Form1->Label1->Font().Color, 0x00A000);
    // 0x404040 gives 0x40, which is 64, in each byte, so all three stored channels read 64.
    EXPECT_EQ(stored("r_SD_color") + "," + stored("g_SD_color") + "," + stored("b_SD_color"), "64,64,64");
    // The green byte of 0x00A000 is 0xA0, which is 160.
    EXPECT_EQ(stored("g_font_color"), "160");

    // Cancelled: the dialog ran, nothing changed.
    Form1->Image2->OnClick(Form1->Image2);
    // Two queued colours and three runs: the third run had nothing queued and counts as cancelled.
    EXPECT_EQ(dialogs.colorRuns, 3);
    EXPECT_EQ(Form1->Label1->Font().Color, 0x00A000);
}

TEST_F(DesignControlsTest, ColoursSplitIntoBytesWithSystemColoursResolved)
{
    // In this colour type the low byte is red, so 0x123456 splits into red 0x56, green 0x34 and
    // blue 0x12, as checked below.
    Form1->ColorDialog1->Color = 0x123456;
    // clWindowText is a system colour rather than an RGB value; get_color_now must resolve it with
    // ColorToRGB before splitting it into bytes.
    Form1->Shadow_ColorDialog->Color = clWindowText;
    Form1->get_color_now();
    using namespace Unit1;
    EXPECT_EQ(font_rgb, 0x123456);
    EXPECT_EQ((std::array<int, 3>{font_r, font_g, font_b}), (std::array<int, 3>{0x56, 0x34, 0x12}));
    EXPECT_EQ(shadow_rgb, ColorToRGB(clWindowText));
    // Here the window text colour resolves to black, so all three shadow bytes are 0.
    EXPECT_EQ((std::array<int, 3>{shadow_r, shadow_g, shadow_b}), (std::array<int, 3>{0, 0, 0}));
    // 0xC0C0C0 is 192 in every byte, which shows that a plain RGB value passes through unchanged
    // after the system colour.
    Form1->Shadow_ColorDialog->Color = 0xC0C0C0;
    Form1->get_color_now();
    EXPECT_EQ((std::array<int, 3>{shadow_r, shadow_g, shadow_b}), (std::array<int, 3>{192, 192, 192}));
}

TEST_F(DesignControlsTest, AChosenFontGoesToItsLineAndItsShadowWithItsStyle)
{
    // The dialog returns size 24, but the labels take three quarters of it: 24 becomes 18 and,
    // below, 32 becomes 24.
    TFont italic = MakeFont("DejaVu Serif", 24, fsItalic);
    dialogs.fonts.push_back(italic);
    Form1->font_select->OnClick(Form1->font_select);
    for (const TLabel* l : {Form1->head_txt, Form1->head_txt2}) {
        EXPECT_EQ(l->Font().Name, "DejaVu Serif") << l->Name.toStdString();
        EXPECT_EQ(l->Font().Size, 18);
        EXPECT_EQ(l->Font().Style, fsItalic);
    }
    // A font change keeps the label's colour; 0xFF80FF is the colour the head text already had.
    EXPECT_EQ(Form1->head_txt->Font().Color, 0xFF80FF);
    EXPECT_EQ(Unit1::ini_main_font_name, "DejaVu Serif");
    EXPECT_EQ(Unit1::main_font_size_now, 18);
    // The main-text font button leaves Label1 alone; only the second button reaches the other
    // lines.
    EXPECT_EQ(Form1->Label1->Font().Name, "Verdana");

    // Style 0 is plain, so a bold or italic label becomes plain when this font is accepted.
    dialogs.fonts.push_back(MakeFont("DejaVu Sans", 32, 0));
    Form1->font_select2->OnClick(Form1->font_select2);
    // The second button sets the same face on four labels: the two lines and each line's shadow.
    for (const TLabel* l : {Form1->Label1, Form1->Label2, Form1->other_txt, Form1->other_txt_shadow}) {
        EXPECT_EQ(l->Font().Name, "DejaVu Sans") << l->Name.toStdString();
        EXPECT_EQ(l->Font().Size, 24);
        EXPECT_EQ(l->Font().Style, 0u);
    }
    EXPECT_EQ(Unit1::ini_font_name, "DejaVu Sans");
    EXPECT_EQ(Unit1::font_size_now, 24);

    // Cancelled: the labels keep their fonts.
    Form1->font_select2->OnClick(Form1->font_select2);
    // Three runs and two queued fonts: the third run was cancelled and left Label1 on its DejaVu
    // Sans face.
    EXPECT_EQ(dialogs.fontRuns, 3);
    EXPECT_EQ(Form1->Label1->Font().Name, "DejaVu Sans");
}

// Only the labels keep the style over a restart; a dialog that opened on a face or style of its own
// would hand it to the card on OK. A cancelled dialog keeps its own font, which the settings store.
TEST_F(DesignControlsTest, AFontDialogOpensOnItsLabelsFace)
{
    // Preconditions: the head label is bold, while the dialog's own font is plain and has a
    // different face, so the test can tell which of the two a dialog opened on.
    ASSERT_EQ(Form1->head_txt->Font().Style, fsBold);
    ASSERT_EQ(Form1->FontDialog2->Font.Style, 0u);
    const TFont label = Form1->head_txt->Font();
    const TFont own = Form1->FontDialog2->Font;
    ASSERT_NE(label.Name, own.Name);
    // Nothing is queued, so this run is cancelled; the dialog's own font must stay exactly as it
    // was.
    Form1->font_select->OnClick(Form1->font_select);
    EXPECT_EQ(Form1->FontDialog2->Font.Name, own.Name);
    EXPECT_EQ(Form1->FontDialog2->Font.Style, own.Style);
    Form1->font_select2->OnClick(Form1->font_select2);
    // Run three accepts italic DejaVu Serif at 24, and run four then opens on the label that this
    // choice changed.
    dialogs.fonts.push_back(MakeFont("DejaVu Serif", 24, fsItalic));
    Form1->font_select->OnClick(Form1->font_select);
    Form1->font_select->OnClick(Form1->font_select);
    // fontsShown records the font each run opened on; four runs give four entries.
    ASSERT_EQ(dialogs.fontsShown.size(), 4u);
    EXPECT_EQ(dialogs.fontsShown[0].Style, fsBold);
    EXPECT_EQ(dialogs.fontsShown[0].Name, label.Name);
    EXPECT_EQ(dialogs.fontsShown[0].Size, label.Size);
    // The second button opens on Label1's face, with the bold style that the label also carries.
    EXPECT_EQ(dialogs.fontsShown[1].Style, fsBold);
    EXPECT_EQ(dialogs.fontsShown[1].Name, Form1->Label1->Font().Name);
    EXPECT_EQ(dialogs.fontsShown[3].Style, fsItalic);
    EXPECT_EQ(dialogs.fontsShown[3].Name, "DejaVu Serif");
    // The fourth run opens on the label's 18, not on the 24 that was chosen in the dialog.
    EXPECT_EQ(dialogs.fontsShown[3].Size, 18);
}

// The labels are drawn in a face other than the stored one, bold: the default face is not installed
// here, and a generic name that the user stored is listed with styles of its own but drawn in the face
// behind it. The window system's dialog opens on the face and style drawn, and OK without a change
// leaves the card as it was and stores the face the card shows.
TEST_F(DesignControlsTest, OkInTheFontDialogWithoutAChangeLeavesTheCardAsItWas)
{
    // The card's picture with the texts on it.
    const auto card = [] {
        // Grabs only the picture area of the display panel, so the comparison covers the card and
        // its texts and nothing around it.
        const TImage* picture = Form1->Image1;
        return Form1->display_panel->Handle()
            ->grab(QRect(picture->Left(), picture->Top(), picture->Width(), picture->Height()))
            .toImage();
    };
    // The first pass keeps the settings as start left them; the second stores the generic face
    // "Sans Serif" for both lines.
    for (const QByteArray& stored_face : {QByteArray(), QByteArray("Sans Serif")}) {
        SCOPED_TRACE(stored_face.isEmpty() ? "the default face" : stored_face.constData());
        if (!stored_face.isEmpty())
            write_ini("[Config]\nfont_select_name=" + stored_face + "\nmain_font_select_name=" + stored_face +
                      "\n");
        // load_ini reads the settings again so that the stored face reaches the labels before they
        // are drawn.
        Form1->load_ini();
        Form1->Label1->SetCaption("Anna Berg");
        // Applies the loaded fonts to the card's labels.
        Form1->font_display(Form1);
        ASSERT_EQ(Form1->head_txt->Font().Style, fsBold);
        // QFontInfo reports the family actually matched for drawing, which can differ from the
        // requested name.
        const QString drawn = QFontInfo(Form1->head_txt->Font().ToQFont()).family();
        // If the requested and drawn faces were the same, the test could not tell which one the
        // dialog opened on.
        ASSERT_NE(drawn, Form1->head_txt->Font().Name);
        // With no scripted dialogs the real QFontDialog appears, and the timer below has to answer
        // it.
        SetDialogs(nullptr);
        for (TImage* button : {Form1->font_select, Form1->font_select2}) {
            SCOPED_TRACE(button->Name.toStdString());
            const QImage before = card();
            QFont shown;
            QTimer poll;
            // Every 20 ms the timer looks for a visible modal font dialog; when it finds one it
            // records the font shown and presses OK without any change.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                if (!d || !d->isVisible())
                    return;
                shown = d->currentFont();
                d->accept();
            });
            poll.start(20);
            // The click returns only after the dialog is closed, and the timer fires while it is
            // open.
            button->OnClick(button);
            poll.stop();
            EXPECT_EQ(shown.family().toStdString(), drawn.toStdString());
            EXPECT_TRUE(shown.bold());
            const QImage after = card();
            // Compares the two images pixel by pixel; any change in face, style or size would
            // alter the card.
            EXPECT_TRUE(after == before) << "the card changed";
        }
        // Puts the scripted dialogs back for the checks and tests that follow.
        SetDialogs(&dialogs);
        EXPECT_EQ(Form1->head_txt->Font().Style, fsBold);
        EXPECT_EQ(Form1->Label1->Font().Style, fsBold);
        // OK stores the drawn family, not the stored or generic name.
        EXPECT_EQ(stored("main_font_select_name").toStdString(), drawn.toStdString());
        EXPECT_EQ(stored("font_select_name").toStdString(), drawn.toStdString());
    }
}

TEST_F(DesignControlsTest, ExactlyOneControlBoxShowsWithItsCaptionWhite)
{
    // Exactly one group shows; its tab caption is white and the other tab caption is 0x7500EA.
    auto expect_shown = [](bool main_text) {
        EXPECT_EQ(Form1->main_text_group->Visible(), main_text);
        EXPECT_EQ(Form1->text1_group->Visible(), !main_text);
        EXPECT_EQ(Form1->Label4->Font().Color, main_text ? clWhite : 0x7500EA);
        EXPECT_EQ(Form1->Label5->Font().Color, main_text ? 0x7500EA : clWhite);
    };
    expect_shown(true);
    Form1->Label5->OnClick(Form1->Label5);
    expect_shown(false);
    // A second click on the tab already shown changes nothing: the tabs select, they do not
    // toggle.
    Form1->Label5->OnClick(Form1->Label5);
    expect_shown(false);
    Form1->Label4->OnClick(Form1->Label4);
    expect_shown(true);
}

TEST_F(DesignControlsTest, TheChosenCardSizeSetsTheFourLengths)
{
    using namespace Unit1;
    const struct {
        double width, height, main_top, name_top;
    } sizes[] = {{6.0, 6.0, 1.6, 2.25},
                 {5.75, 5.3, 1.41, 2.0},
                 {7.25, 5.28, 1.4, 2.05},
                 {7.58, 4.27, 1.21, 1.75},
                 {6.26, 4.25, 1.2, 1.73}};
    // The list holds five sizes in the same order as the table above.
    ASSERT_EQ(Form1->size_select->Count(), 5);
    // The first entry begins with a carriage return, and the size is matched on the whole text of
    // the entry.
    EXPECT_EQ(Form1->size_select->Item(0), "\r15.2 x 15.2 cm.");
    // The activation already applied the first entry.
    EXPECT_DOUBLE_EQ(card_width, 6.0);
    // The order visits every size after a different one and ends by choosing entry 0 twice, so
    // reselecting the current size is also checked.
    for (int i : {3, 1, 4, 2, 0, 0}) {
        SCOPED_TRACE(i);
        // Zeroing the four lengths means that a size which assigns nothing shows up as 0 instead
        // of keeping the previous values.
        card_width = card_height = main_text_top = name_text_top = 0;
        Form1->size_select->SetItemIndex(i);
        // The lengths change only when the list closes up; setting the index alone does not apply
        // them.
        Form1->size_selectCloseUp(Form1->size_select);
        EXPECT_DOUBLE_EQ(card_width, sizes[i].width);
        EXPECT_DOUBLE_EQ(card_height, sizes[i].height);
        EXPECT_DOUBLE_EQ(main_text_top, sizes[i].main_top);
        EXPECT_DOUBLE_EQ(name_text_top, sizes[i].name_top);
    }

    // Without its carriage return the first entry matches no size: the lengths stay.
    Form1->size_select->SetItemIndex(3);
    Form1->size_selectCloseUp(Form1->size_select);
    // Entry 0 is rewritten without its carriage return, so it no longer matches any size text, and
    // the lengths from entry 3 stay.
    Form1->size_select->SetItem(0, "15.2 x 15.2 cm.");
    Form1->size_select->SetItemIndex(0);
    Form1->size_selectCloseUp(Form1->size_select);
    EXPECT_DOUBLE_EQ(card_width, 7.58);
    EXPECT_DOUBLE_EQ(name_text_top, 1.75);
}

} // namespace
