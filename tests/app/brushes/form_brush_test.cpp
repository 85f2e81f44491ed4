/*
 * Drives the brush palette form through the BrushPaletteTest fixture. Its Open() builds a palette
 * over a scratch folder. Each test then calls the form's handlers directly and checks four things:
 * the brush list, the active row, the files under brush_script and brush_bitmap, and, through
 * DrawsWithActive(), that the control paints with the active entry. Fixture fields answer or
 * record the confirmations, dialogs and messages: answer decides a delete question, dialogOk a
 * brush dialog, and questions and messages collect the texts shown.
 */
#include "app/brushes/form_brush.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <filesystem>

#include "app/brushes/form_brush_design.h"
#include "app/brushes/form_brush_size_list.h"
#include "engine/document/manga_engine.h"
#include "engine/files/vyp_project.h"
#include "engine/imageio/png_encoder.h"
#include "engine/palettes/brush_list_file.h"
#include "tests/app/brushes/brush_palette_env.h"

#include <QPlainTextEdit>

namespace sarn::test {
namespace {

// Encodes a w x h image of one opaque colour as PNG bytes in a string, ready for the fixture to
// write out as a file to import.
std::string Png(int w, int h) {
  CImage32 image;
  image.Resize(w, h);
  image.Fill(TBpp32(0xFF204060u));
  std::vector<uint8_t> bytes;
  EncodePng32(image, true, 0, &bytes);
  return std::string(bytes.begin(), bytes.end());
}

// Counts the entries of a folder and gives 0 when the folder does not exist, so a folder never
// created and one emptied by deletions read alike.
size_t FilesIn(const std::string& folder) {
  if (!std::filesystem::exists(folder)) return 0;
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// With no brush.xml the palette installs 19 built-in brushes, the tenth named Bichu, and writes 10
// script files into brush_script.
TEST_F(BrushPaletteTest, WithoutAListFileTheBuiltInsAreInstalledAndPlaced) {
  TFormBrush* f = Open();
  ASSERT_EQ(f->brushes.size(), 19u);
  EXPECT_EQ(f->brushes[0].name, u"Pen");
  EXPECT_EQ(f->brushes[9].name, u"Bichu");
  EXPECT_EQ(FilesIn(dir.Native("brush_script")), 10u);
  EXPECT_EQ(f->brushView->activeIndex, 0);
  EXPECT_TRUE(DrawsWithActive());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Brush"));
  // Directly above the object palette's place, left of the layer palette's.
  EXPECT_EQ(f->size(), QSize(212, 220));
  // The expected place works out to x = 656 (100 + 1000 - 2 - 230 - 212) and y = 281 (50 + 700 - 4
  // - 225 - 20 - 220).
  EXPECT_EQ(f->x(), 100 + 1000 - 2 - 230 - 212);
  EXPECT_EQ(f->y(), 50 + 700 - 4 - 225 - 20 - 220);
  EXPECT_TRUE(f->visibleSetting);
}

TEST_F(BrushPaletteTest, EveryChangeOfTheListEndsWithTheActiveEntryAsTheDrawingBrush) {
  TFormBrush* f = Open();
  // Click takes a row index; with no group rows, row 2 is brush 2.
  Click(2);  // Pencil
  EXPECT_EQ(f->brushView->activeIndex, 2);
  EXPECT_TRUE(DrawsWithActive());
  EXPECT_EQ(control.BrushNormal()->name, u"Pencil");

  // The add handler appends the new brush, so the 19 built-ins become 20 and index 19 turns
  // active.
  f->BrushAddItemClick();  // a pen named NONAME, OK
  EXPECT_EQ(f->brushes.size(), 20u);
  EXPECT_EQ(f->brushView->activeIndex, 19);
  EXPECT_GT(f->barState.position, 0);  // the new last row is scrolled into view
  EXPECT_TRUE(DrawsWithActive());

  // Pen is made active and the scroll reset, so both copies are taken of Pen and land at indexes
  // 20 and 21.
  f->brushView->SetActiveIndex(0);
  f->SetCurrentBrush();
  f->barState.position = 0;
  f->BrushCopyItemClick();
  f->BrushCopyItemClick();
  EXPECT_EQ(f->brushes[20].name, u"Copy of Pen");
  EXPECT_EQ(f->brushes[21].name, u"Copy of Pen");
  EXPECT_TRUE(DrawsWithActive());

  // With answer at its fixture value, the question is asked once and names the brush, and the
  // brush goes: 22 becomes 21 and the active row moves to 20.
  f->BrushDeleteItemClick();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], u"Proceed to delete the brush?\n\nCopy of Pen");
  EXPECT_EQ(f->brushes.size(), 21u);
  EXPECT_EQ(f->brushView->activeIndex, 20);
  EXPECT_TRUE(DrawsWithActive());

  // A drag of the active row onto the first row moves it there (rows counted from
  // the top of the unscrolled list).
  f->barState.position = 0;
  Click(20);
  // The press here uses button 1, against 2 for the right-button press in the group test; the
  // moves then climb 20 pixels at a time from row 20's y up to row 0's.
  f->FormMouseDown(40, RowY(20), 1);
  for (int y = RowY(20); y >= RowY(0); y -= 20) f->FormMouseMove(40, y);
  f->FormMouseUp(40, RowY(0), 1);
  EXPECT_EQ(f->brushes[0].name, u"Copy of Pen");
  EXPECT_EQ(f->brushView->activeIndex, 0);
  EXPECT_TRUE(DrawsWithActive());

  // A declined question leaves the list at 21 entries.
  answer = false;
  f->BrushDeleteItemClick();
  EXPECT_EQ(f->brushes.size(), 21u);
}

TEST_F(BrushPaletteTest, DeletingEveryBrushFallsBackToTheControlsOwnBrush) {
  TFormBrush* f = Open();
  while (!f->brushes.empty()) f->BrushDeleteItemClick();
  // With the list empty no row is active, and both the control's normal brush and its stroke fall
  // back to its own normalInfo.
  EXPECT_EQ(f->brushView->activeIndex, -1);
  EXPECT_EQ(control.BrushNormal(), &control.normalInfo);
  EXPECT_EQ(control.stroke.Info(), &control.normalInfo);
  EXPECT_EQ(FilesIn(dir.Native("brush_script")), 0u);  // each script went with its brush
  // Saving an empty list succeeds but leaves no brush.xml, so the next Open() installs the
  // built-ins again.
  ASSERT_TRUE(f->SaveBrushFile());
  EXPECT_FALSE(std::filesystem::exists(dir.Native("brush.xml")));
}

TEST_F(BrushPaletteTest, TheListSurvivesARestartAndAnUnreadableFileIsKeptAside) {
  TFormBrush* f = Open();
  // The name prompt is stubbed to answer Inks and accept, so the group is created without a
  // dialog.
  f->askName = [](std::u16string& name) {
    name = u"Inks";
    return true;
  };
  f->BrushAddGroupItemClick();
  Click(1 + 4);  // the group row is first; Airbrush follows Pencil
  f->BrushAddItemClick();
  const size_t count = f->brushes.size();
  const int active = f->brushView->activeIndex;
  ASSERT_TRUE(f->SaveBrushFile());
  ASSERT_TRUE(f->SaveBrushSizeFile());

  // A second Open() builds a fresh palette that reads the two files just saved.
  TFormBrush* again = Open();
  EXPECT_EQ(again->brushes.size(), count);
  // The active brush's row, at the end of a list longer than the palette, is shown.
  EXPECT_GT(again->barState.position, 0);
  EXPECT_EQ(again->brushView->activeIndex, active);
  EXPECT_TRUE(DrawsWithActive());
  ASSERT_FALSE(again->brushView->groups.empty());
  EXPECT_EQ(again->brushView->groups.back().name, u"Inks");

  // A truncated brush.xml cannot be parsed, so the palette falls back to the 19 built-ins, keeps
  // the unreadable text as brush.xml.bak and records a loadProblem.
  dir.WriteFile("brush.xml", "<Root><Brushes>");
  TFormBrush* broken = Open();
  EXPECT_EQ(broken->brushes.size(), 19u);
  EXPECT_EQ(dir.ReadFile("brush.xml.bak"), "<Root><Brushes>");
  EXPECT_FALSE(broken->loadProblem.empty());
}

TEST_F(BrushPaletteTest, SizeKeysStepThroughTheCandidates) {
  dir.WriteFile("brush_size.xml",
                "<Root><Sizes><Size value=\"\"/><Size value=\"2\"/><Size value=\"3\"/><Size value=\"3000\"/>"
                "<Size value=\"abc\"/></Sizes></Root>");
  TFormBrush* f = Open();
  // The five entries read as four candidates, with 3000 capped at 2000.
  EXPECT_EQ(f->sizeList, (std::vector<double>{1, 2, 3, 2000}));
  // From a width of 2.5, the large-size key moves to the next candidate above, 3, and the
  // small-size key to the one below, 2; savedWidth reads 15 after the upward step.
  f->brushes[0].width = 2.5;
  f->OnLargeSize();
  EXPECT_EQ(f->brushes[0].width, 3);
  EXPECT_EQ(f->brushes[0].savedWidth, 15);
  f->brushes[0].width = 2.5;
  f->OnSmallSize();
  EXPECT_EQ(f->brushes[0].width, 2);
  EXPECT_TRUE(DrawsWithActive());

  // The saved value is rounded: 1234.5678 appears in brush_size.xml as 1234.57.
  f->sizeList = {1234.5678};
  ASSERT_TRUE(f->SaveBrushSizeFile());
  EXPECT_NE(dir.ReadFile("brush_size.xml").find("1234.57"), std::string::npos);

  // The size editor shows one value per line. Reading back drops the blank line and x, caps 5000
  // at 2000 and raises 0.2 to 1.
  TFormBrushSizeList editor;
  editor.SetList({8.5, 1500});
  EXPECT_EQ(editor.Memo->toPlainText(), QStringLiteral("8.5\n1500"));
  editor.Memo->setPlainText(QStringLiteral("8.5\n\nx\n5000\n0.2"));
  std::vector<double> list;
  editor.GetList(list);
  EXPECT_EQ(list, (std::vector<double>{8.5, 2000, 1}));
}

TEST_F(BrushPaletteTest, BitmapImports) {
  TFormBrush* f = Open();
  dir.WriteFile("tip.png", Png(16, 12));
  dir.WriteFile("broken.png", "not an image");
  const size_t before = f->brushes.size();

  // With the dialog cancelled, no brush is made and nothing is copied into brush_bitmap.
  dialogOk = false;
  EXPECT_FALSE(f->AddBrushBitmap(dir.Wide("tip.png")));
  EXPECT_EQ(FilesIn(dir.Native("brush_bitmap")), 0u);  // a cancelled import leaves nothing
  EXPECT_TRUE(DrawsWithActive());

  dialogOk = true;
  // An accepted import adds one bitmap brush named after the file's stem. It copies tip.png byte
  // for byte into brush_bitmap under a bare file name, and the control's tips then point at the
  // form's material.
  EXPECT_TRUE(f->AddBrushBitmap(dir.Wide("tip.png")));
  ASSERT_EQ(f->brushes.size(), before + 1);
  const CBrushInfo& b = f->brushes.back();
  EXPECT_EQ(b.type, kBrushBitmap);
  EXPECT_EQ(b.name, u"tip");
  EXPECT_TRUE(IsBareFileName(b.bitmapFile));
  EXPECT_EQ(dir.ReadFile("brush_bitmap/" + std::string(b.bitmapFile.begin(), b.bitmapFile.end())),
            dir.ReadFile("tip.png"));
  EXPECT_TRUE(DrawsWithActive());
  EXPECT_EQ(control.BrushNormal()->tips, &f->material);

  // A second import in the same second gets its own name.
  EXPECT_TRUE(f->AddBrushBitmap(dir.Wide("tip.png")));
  EXPECT_NE(f->brushes.back().bitmapFile, b.bitmapFile);
  EXPECT_EQ(FilesIn(dir.Native("brush_bitmap")), 2u);

  // The unreadable PNG and the missing file each report Unsupported file format., and the 3000 x
  // 1000 project reports that the image is too large. None of them adds a brush or a file.
  EXPECT_FALSE(f->AddBrushBitmap(dir.Wide("broken.png")));
  EXPECT_FALSE(f->AddBrushBitmap(dir.Wide("missing.png")));
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  doc.Initialize(3000, 1000, kLayer32bpp);
  ASSERT_TRUE(SaveVYPProject(&doc, dir.Wide("big.vyp"), true, nullptr));
  EXPECT_FALSE(f->AddBrushBitmap(dir.Wide("big.vyp")));
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"Unsupported file format.", u"Unsupported file format.",
                                                   u"Image size is too large"}));
  EXPECT_EQ(FilesIn(dir.Native("brush_bitmap")), 2u);
  EXPECT_EQ(f->brushes.size(), before + 2);

  // Deleting one of two brushes on the same file keeps it; the second deletes it.
  f->brushes.push_back(f->brushes.back());
  f->brushView->SetActiveIndex(static_cast<int>(f->brushes.size()) - 1);
  f->BrushDeleteItemClick();
  EXPECT_EQ(FilesIn(dir.Native("brush_bitmap")), 2u);
  f->BrushDeleteItemClick();
  EXPECT_EQ(FilesIn(dir.Native("brush_bitmap")), 1u);
}

TEST_F(BrushPaletteTest, ScriptsAreCopiedInOnlyOnOk) {
  TFormBrush* f = Open();
  dir.MakeFolder("elsewhere");
  dir.WriteFile("elsewhere/mine.bs", std::string(CBrushScript::BuiltinText("marker.bs")));
  dir.WriteFile("elsewhere/bad.bs", "this is not lua (");
  const size_t scripts = FilesIn(dir.Native("brush_script"));

  // A cancelled script dialog copies nothing into brush_script.
  dialogOk = false;
  EXPECT_FALSE(f->DropBrushScript(dir.Wide("elsewhere/mine.bs")));
  EXPECT_EQ(FilesIn(dir.Native("brush_script")), scripts);

  dialogOk = true;
  // On OK the script is copied into brush_script under a bare name and becomes a program brush
  // named after the file's stem.
  EXPECT_TRUE(f->DropBrushScript(dir.Wide("elsewhere/mine.bs")));
  const CBrushInfo& b = f->brushes.back();
  EXPECT_EQ(b.type, kBrushProgram);
  EXPECT_EQ(b.name, u"mine");
  EXPECT_TRUE(IsBareFileName(b.scriptFile));
  EXPECT_EQ(FilesIn(dir.Native("brush_script")), scripts + 1);
  EXPECT_TRUE(DrawsWithActive());

  // A script that does not run properly is refused with a message that begins with its file name.
  EXPECT_FALSE(f->DropBrushScript(dir.Wide("elsewhere/bad.bs")));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(u"The script does not perform properly.\n\nbad.bs", 0), 0u);
}

TEST_F(BrushPaletteTest, GroupsAreAddedRenamedMovedAndDeleted) {
  TFormBrush* f = Open();
  std::vector<std::u16string> names = {u"A", u"B", u"C"};
  size_t next = 0;
  // The prompt is checked to offer Group as the default name, then answers A, B and C in turn.
  f->askName = [&](std::u16string& name) {
    EXPECT_EQ(name, u"Group");
    name = names[next++];
    return true;
  };
  for (int i = 0; i < 3; ++i) f->BrushAddGroupItemClick();
  f->brushes[0].group = 1;  // Pen into B
  // FormResize lays the rows out again after the group change.
  f->FormResize();
  // Right press and release on group B's row: every item but Delete.
  f->FormMouseMove(40, RowY(1));
  f->FormMouseDown(40, RowY(1), 2);
  f->FormMouseUp(40, RowY(1), 2);
  f->PreparePopup();
  // Group B sits between A and C and holds Pen, so it can be renamed and moved either way but not
  // deleted.
  EXPECT_EQ(f->popupGroup, 1);
  EXPECT_TRUE(f->MenuItem("RenameGroupItem")->isEnabled());
  EXPECT_FALSE(f->MenuItem("DeleteGroupItem")->isEnabled());
  EXPECT_TRUE(f->MenuItem("UpperGroupItem")->isEnabled());
  EXPECT_TRUE(f->MenuItem("LowerGroupItem")->isEnabled());
  f->InsertGroup(f->popupGroup - 1);  // B above A, taking Pen along
  EXPECT_EQ(f->brushView->groups[0].name, u"B");
  // Pen's group index follows B from 1 to 0.
  EXPECT_EQ(f->brushes[0].group, 0);
  // C (now the last, empty) can be deleted; brushes of later groups follow.
  f->popupGroup = 2;
  f->DeleteGroupItemClick();
  EXPECT_EQ(f->brushView->groups.size(), 2u);
  EXPECT_EQ(f->brushes[0].group, 0);
  f->popupGroup = 0;
  f->DeleteGroupItemClick();  // not empty: kept
  EXPECT_EQ(f->brushView->groups.size(), 2u);
  // A right click on a brush row disables everything.
  f->FormMouseMove(40, RowY(5));
  // Hovering row 5, a brush row, before preparing the popup leaves no group under the pointer.
  f->PreparePopup();
  EXPECT_EQ(f->popupGroup, -1);
  EXPECT_FALSE(f->MenuItem("RenameGroupItem")->isEnabled());
}

TEST_F(BrushPaletteTest, MenuEnablingAndNavigation) {
  TFormBrush* f = Open();
  // Opening the Brush menu updates its items: with the first row active there is no previous brush
  // but there is a next one.
  f->BrushItemClick();
  EXPECT_FALSE(f->MenuItem("BrushPrevItem")->isEnabled());
  EXPECT_TRUE(f->MenuItem("BrushNextItem")->isEnabled());
  f->OnNextBrush();
  EXPECT_EQ(f->brushView->activeIndex, 1);
  EXPECT_TRUE(DrawsWithActive());
  // Two steps back from row 1 stop at row 0 instead of wrapping.
  f->OnPrevBrush();
  f->OnPrevBrush();
  EXPECT_EQ(f->brushView->activeIndex, 0);
  // Hiding the preview panel moves the list top up to the bottom of the menu bar, and showing it
  // again puts the 70 pixels back.
  f->ViewBrushPreviewItemClick();
  EXPECT_FALSE(f->PanelBrush->isVisible());
  EXPECT_EQ(f->ListTop(), f->MenuHeight());
  f->ViewBrushPreviewItemClick();
  EXPECT_EQ(f->ListTop(), f->MenuHeight() + 70);
}

}  // namespace
}  // namespace sarn::test
