/*
 * Tests the IE settings page against the fixture's registry store. The tables kBoxes, kOthers and
 * kTexts describe the form, and the tests compare the page's bindings and its registry traffic
 * against them. Most tests build a fresh PageFixture and page, seed stored values, and clear the
 * journal so only the step under test is recorded. They then drive the controls through Click,
 * Set, Type, Press, Load or ShowStored, and check the journal of writes, the stored values, what
 * the boxes show and the status line. Refusals are simulated either through the fixture or through
 * a forwarding store that fails writes to chosen value names.
 */
#include "tweaks/ie_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "page_fixture.h"
#include "registry/forwarding_store.h"
#include "registry/value_text.h"

namespace mf {
namespace {

using test::Dword;
using test::Str;
using tweaks::ControlType;
using tweaks::IESettingsPage;

// Converts each wide character to char one by one, which keeps ASCII intact; it is only used to
// label traces with control names and captions.
std::string Narrow(std::wstring_view w) {
  return {w.begin(), w.end()};
}

// Each path is a key path followed by a value name; kIE and kMain end in a backslash so a value
// name can be appended directly.
const std::wstring kIE = L"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\";
const std::wstring kMain = kIE + L"Main\\";
const std::wstring kRestrictions =
    L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\Restrictions\\";
// Ends in a backslash with nothing after it, so the editor setting is the key's default value, as
// one of the load cases states.
const std::wstring kEditor = kIE + L"Default HTML Editor\\shell\\edit\\command\\";
// The three tool-bar picture values share the Toolbar key and differ only in value name, which
// ValueRefusingStore relies on to refuse them one at a time.
const std::wstring kIE5 = kIE + L"Toolbar\\BackBitmapIE5";
const std::wstring kIE6 = kIE + L"Toolbar\\BackBitmapIE6";
const std::wstring kIE7 = kIE + L"Toolbar\\BackBitmapIE7";

// How a box maps to its value: Dword stores 1 or 0, YesNo stores "yes" when checked, and NoYes is
// inverted, storing "no" when checked.
enum class Stores { Dword, YesNo, NoYes };

// One expected check box; rect is compared as left, top, width, height, and path is the full key
// path plus value name.
struct BoxRow {
  std::wstring_view name;
  std::wstring_view caption;
  tweaks::Rect rect;
  int tab;
  std::wstring path;
  Stores kind;
};

// The check boxes as the form defines them, in display order.
const std::vector<BoxRow> kBoxes = {
    {L"chkShowStatusBar",
     L"Show Status Bar",
     {120, 2040, 4695, 255},
     84,
     kMain + L"Show_StatusBar",
     Stores::YesNo},
    {L"chkLockToolBar",
     L"Lock Tool Bar",
     {120, 2400, 4695, 255},
     85,
     kIE + L"Toolbar\\Locked",
     Stores::Dword},
    {L"chkFullScreen",
     L"Full Screen",
     {120, 2760, 4695, 255},
     86,
     kMain + L"FullScreen",
     Stores::YesNo},
    {L"chkDisplayGo",
     L"Disable Go Button",
     {120, 3240, 4695, 255},
     87,
     kMain + L"ShowGoButton",
     Stores::NoYes},
    {L"chkDisableBS",
     L"Disable Background Sounds",
     {120, 3600, 4695, 255},
     88,
     kMain + L"Play_Background_Sounds",
     Stores::NoYes},
    {L"chkDisableAnimations",
     L"Disable Animations",
     {120, 3960, 4695, 255},
     89,
     kMain + L"Play_Animations",
     Stores::NoYes},
    {L"chkDisableBrowserExt",
     L"Disable Browser Extensions",
     {120, 4320, 4695, 255},
     90,
     kMain + L"Enable Browser Extensions",
     Stores::NoYes},
    {L"chkDisableIEFileNew",
     L"Disable File New",
     {120, 4680, 4695, 255},
     91,
     kRestrictions + L"NoFileNew",
     Stores::Dword},
    {L"chkDisableIEFileOpen",
     L"Disable File Open",
     {120, 5040, 4695, 255},
     92,
     kRestrictions + L"NoFileOpen",
     Stores::Dword},
    {L"chkDisableIESaveAs",
     L"Disable File Save As",
     {120, 5400, 4695, 255},
     93,
     kRestrictions + L"NoBrowserSaveAs",
     Stores::Dword},
    {L"chkDisableIEFavorites",
     L"Disable Favorites",
     {120, 5760, 4695, 255},
     94,
     kRestrictions + L"NoFavorites",
     Stores::Dword},
    {L"chkDisableIEInetProps",
     L"Disable Internet Properties",
     {120, 6120, 4695, 255},
     95,
     kRestrictions + L"NoBrowserOptions",
     Stores::Dword},
    {L"chkDisableIECloseButton",
     L"Disable Close Button",
     {4920, 2040, 4935, 255},
     96,
     kRestrictions + L"NoBrowserClose",
     Stores::Dword},
    {L"chkDisableIERightClick",
     L"Disable Right Click",
     {4920, 2400, 4935, 255},
     97,
     kRestrictions + L"NoBrowserContextMenu",
     Stores::Dword},
    {L"chkDisableIEDownloads",
     L"Disable Downloads",
     {4920, 2760, 4935, 255},
     98,
     kRestrictions + L"NoSelectDownloadDir",
     Stores::Dword},
};

// What a box writes for checked and for not checked, as the journal shows it.
std::wstring Written(const BoxRow& r, bool checked) {
  // Gives the journal entry a box should produce; for example chkDisplayGo is NoYes, so checked
  // gives Str(kMain + "ShowGoButton", "no").
  switch (r.kind) {
    case Stores::Dword:
      return Dword(r.path, checked ? 1 : 0);
    case Stores::YesNo:
      return Str(r.path, checked ? L"yes" : L"no");
    case Stores::NoYes:
      return Str(r.path, checked ? L"no" : L"yes");
  }
  // Reached only for a Stores value outside the three enumerators.
  return {};
}
// Seeds the stored form of a state. For strings, (kind == YesNo) == checked picks "yes": YesNo
// checked gives true == true, so "yes"; NoYes checked gives false == true, so "no".
void SeedState(test::PageFixture& f, const BoxRow& r, bool checked) {
  if (r.kind == Stores::Dword) {
    f.SeedDword(r.path, checked ? 1 : 0);
  } else {
    f.SeedString(r.path, (r.kind == Stores::YesNo) == checked ? L"yes" : L"no");
  }
}

// The other controls of the frame: labels, text boxes, buttons and hidden boxes.
struct OtherControl {
  std::wstring_view name;
  ControlType type;
  std::wstring_view caption;
  tweaks::Rect rect;
  int tab;
  std::wstring_view tooltip;
  bool visible;
};
const std::vector<OtherControl> kOthers = {
    {L"Label1", ControlType::Label, L"Start Page:", {120, 240, 1095, 255}, 108, {}, true},
    {L"Label2", ControlType::Label, L"Default HTML Editor:", {4920, 240, 1935, 255}, 107, {}, true},
    {L"txtStartPage", ControlType::TextBox, L"", {120, 480, 3975, 285}, 73, {}, true},
    {L"cmdSet", ControlType::Button, L"Set", {4200, 480, 615, 255}, 75, {}, true},
    {L"txtDefaultHTMLEditor", ControlType::TextBox, L"", {4920, 480, 4215, 285}, 76, {}, true},
    {L"cmdSetHTMLEditor", ControlType::Button, L"Set", {9240, 480, 615, 255}, 77, {}, true},
    {L"Label3", ControlType::Label, L"Local Page:", {120, 960, 1215, 255}, 106, {}, true},
    {L"lblIETitle", ControlType::Label, L"IE Title:", {4920, 960, 1215, 255}, 125, {}, true},
    {L"txtLocalPage",
     ControlType::TextBox,
     L"",
     {120, 1200, 3975, 285},
     78,
     L"URL Or Path Goes here...",
     true},
    {L"cmdSetLocalPage",
     ControlType::Button,
     L"Set",
     {4200, 1200, 615, 255},
     79,
     L"This Will Set The Local Page",
     true},
    {L"txtIETitle", ControlType::TextBox, L"", {4920, 1200, 4215, 285}, 80, {}, true},
    {L"cmdSetIETitle", ControlType::Button, L"Set", {9240, 1200, 615, 255}, 81, {}, true},
    {L"Label4", ControlType::Label, L"Tool Bar Picture:", {120, 1680, 1455, 255}, 126, {}, true},
    {L"txtIEToolBarPic", ControlType::TextBox, L"", {1560, 1680, 7575, 285}, 82, {}, true},
    {L"cmdSetIEToolbarPic", ControlType::Button, L"Set", {9240, 1680, 615, 255}, 83, {}, true},
    {L"txtGetStartPage", ControlType::TextBox, L"", {2880, -120, 855, 285}, 105, {}, false},
    {L"txtGetDefaultHTMLEditor", ControlType::TextBox, L"", {3840, -120, 855, 285}, 104, {}, false},
    {L"txtGetLocalPage", ControlType::TextBox, L"", {1680, -120, 615, 285}, 102, {}, false},
    {L"txtStringCheck", ControlType::TextBox, L"", {2400, -120, 375, 285}, 103, {}, false},
    {L"txtIEButtons", ControlType::TextBox, L"", {7200, 6120, 735, 285}, 114, {}, false},
};

// The five texts: box, button, the name a refusal gives, where it is read and written.
struct TextRow {
  std::wstring_view box;
  std::wstring_view button;
  std::wstring_view setting;
  std::wstring read;
  std::vector<std::wstring> written;
};
const std::vector<TextRow> kTexts = {
    {L"txtStartPage", L"cmdSet", L"Start Page", kMain + L"Start Page", {kMain + L"Start Page"}},
    {L"txtDefaultHTMLEditor", L"cmdSetHTMLEditor", L"Default HTML Editor", kEditor, {kEditor}},
    {L"txtLocalPage",
     L"cmdSetLocalPage",
     L"Local Page",
     kMain + L"Local Page",
     {kMain + L"Local Page"}},
    {L"txtIETitle",
     L"cmdSetIETitle",
     L"IE Title",
     kMain + L"Window Title",
     {kMain + L"Window Title"}},
    {L"txtIEToolBarPic", L"cmdSetIEToolbarPic", L"Tool Bar Picture", kIE6, {kIE5, kIE6, kIE7}},
};

// PageFixture is a base, so its context is built before the page member that takes it.
class IESettingsTest : public ::testing::Test, public test::PageFixture {
 protected:
  IESettingsPage page{context};
};

// Checks the page's identity and that its bindings cover exactly the two control tables, in
// ascending tab order, with each binding's spec and model matching its table row.
TEST_F(IESettingsTest, PageIsBoundInTabOrderAsTheFormDefinesIt) {
  EXPECT_EQ(page.info().frame, L"fraIE");
  EXPECT_EQ(page.info().caption, L"IE Settings");
  EXPECT_EQ(page.info().key, L"IE");

  const auto& b = page.bindings();
  ASSERT_EQ(b.size(), kBoxes.size() + kOthers.size());
  // Uses < so equal tab numbers would still pass; the tables themselves give every control a
  // distinct tab.
  EXPECT_TRUE(std::is_sorted(
      b.begin(), b.end(), [](const auto& x, const auto& y) { return x.spec->tab < y.spec->tab; }));
  // These two hidden boxes are bound to the fixture's probe controls rather than to text boxes
  // owned by the page.
  const std::map<std::wstring_view, const tweaks::Control*> shared = {
      {L"txtStringCheck", &probes.txtStringCheck}, {L"txtIEButtons", &probes.txtIEButtons}};
  for (const auto& binding : b) {
    const auto& s = *binding.spec;
    SCOPED_TRACE(Narrow(s.name));
    // std::tie builds a tuple of references so all four rect fields are compared in one
    // expectation.
    const auto rect = std::tie(s.rect.left, s.rect.top, s.rect.width, s.rect.height);
    const auto box = std::find_if(kBoxes.begin(), kBoxes.end(),
                                  [&](const BoxRow& r) { return r.name == s.name; });
    if (box != kBoxes.end()) {
      // A box's model must be the very object page.boxes() holds under its name, not a copy.
      EXPECT_EQ(binding.model, &page.boxes()[box->name]);
      EXPECT_EQ(s.type, ControlType::CheckBox);
      EXPECT_EQ(s.caption, box->caption);
      EXPECT_EQ(rect, std::tie(box->rect.left, box->rect.top, box->rect.width, box->rect.height));
      EXPECT_EQ(s.tab, box->tab);
      EXPECT_EQ(s.weight, tweaks::Weight::Bold);
      EXPECT_TRUE(s.tooltip.empty());
      EXPECT_TRUE(s.visible);
      continue;
    }
    const auto other = std::find_if(kOthers.begin(), kOthers.end(),
                                    [&](const OtherControl& o) { return o.name == s.name; });
    // A binding whose name is in neither table stops the test, since the field checks below would
    // dereference the end iterator.
    ASSERT_NE(other, kOthers.end());
    EXPECT_EQ(s.type, other->type);
    EXPECT_EQ(s.caption, other->caption);
    EXPECT_EQ(rect,
              std::tie(other->rect.left, other->rect.top, other->rect.width, other->rect.height));
    EXPECT_EQ(s.tab, other->tab);
    EXPECT_EQ(s.tooltip, other->tooltip);
    EXPECT_EQ(s.visible, other->visible);
    EXPECT_EQ(s.weight, tweaks::Weight::Regular);
    // Models are chosen in this order: probe-shared boxes first, then labels (no model), buttons
    // and texts owned by the page.
    if (shared.contains(s.name)) {
      EXPECT_EQ(binding.model, shared.at(s.name));
    } else if (s.type == ControlType::Label) {
      EXPECT_EQ(binding.model, nullptr);
    } else if (s.type == ControlType::Button) {
      EXPECT_EQ(binding.model, &page.button(s.name));
    } else {
      EXPECT_EQ(binding.model, &page.text(s.name));
    }
  }
}

// Every box: a click writes its checked value, the next its unchecked one, and grayed
// counts as unchecked. A showing with its checking text checks it and writes that back;
// one with its clearing text clears a checked box and writes that back.
TEST_F(IESettingsTest, EveryBoxWritesItsPathAndReadsItBack) {
  // Each box gets its own fixture and page, so its journal holds only that box's writes.
  for (const BoxRow& r : kBoxes) {
    SCOPED_TRACE(Narrow(r.name));
    test::PageFixture f;
    IESettingsPage p{f.context};
    auto& box = p.boxes()[r.name];
    box.Click();
    box.Click();
    // 2 is the grayed state; the expected list shows it writes the unchecked value, like the
    // second click.
    box.Set(2);
    EXPECT_EQ(f.Writes(),
              (std::vector<std::wstring>{Written(r, true), Written(r, false), Written(r, false)}));
    // Leaves the box unchecked; the write this makes is cleared from the journal before the first
    // load.
    box.Set(0);

    // The order matters: the false round starts from the box the true round checked, so it shows
    // that loading the clearing text clears a checked box.
    for (bool checked : {true, false}) {
      SeedState(f, r, checked);
      f.store.ClearJournal();
      p.Load();
      EXPECT_EQ(box.checked(), checked);
      // Compared with ValueWrites rather than Writes, since Load also journals key creations, as
      // the next test shows.
      EXPECT_EQ(f.ValueWrites(), (std::vector<std::wstring>{Written(r, checked)}));
    }
  }
}

// On an empty store, Load journals only three key creations in a fixed order and writes no values;
// the second load then records, through on_view hooks, the order in which texts and probes are
// filled.
TEST_F(IESettingsTest, LoadCreatesThreeKeysThenFillsTextsAndBoxesInItsOrder) {
  page.Load();
  EXPECT_EQ(Writes(),
            (std::vector<std::wstring>{
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Restrictions created",
                L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\"
                L"Explorer created",
                L"HKEY_CURRENT_USER\\Software\\Policies\\Microsoft\\Internet Explorer\\"
                L"Control Panel created"}));

  // Every value holds a text of its own that no box recognises; the boxes the loader fills
  // record what passes through them.
  std::vector<std::wstring> seen;
  auto watch = [&](std::wstring_view name, tweaks::TextBox& t) {
    // The hook captures name by value and t and seen by reference; all three outlive the Load call
    // that fires it.
    t.on_view = [&seen, name, &t] { seen.push_back(std::wstring(name) + L"=" + t.text()); };
  };
  for (std::wstring_view name :
       {L"txtStartPage", L"txtLocalPage", L"txtDefaultHTMLEditor", L"txtIETitle",
        L"txtIEToolBarPic", L"txtGetStartPage", L"txtGetLocalPage", L"txtGetDefaultHTMLEditor"}) {
    watch(name, page.text(name));
  }
  watch(L"txtCheck", probes.txtCheck);
  watch(L"txtStringCheck", probes.txtStringCheck);
  // Each read path holds its own box name as text, so a recorded "box=text" pair shows which value
  // reached which box.
  for (const TextRow& t : kTexts) SeedString(t.read, t.box);
  // Values are 10 + index for DWORD boxes and "s" + index for string ones, none a recognised
  // state. In the expected order, s0 and 11 (indexes 0 and 1) are read between the local page and
  // the editor, and the rest come after the texts.
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    if (kBoxes[i].kind == Stores::Dword) {
      SeedDword(kBoxes[i].path, static_cast<std::uint32_t>(10 + i));
    } else {
      SeedString(kBoxes[i].path, L"s" + std::to_wstring(i));
    }
  }
  store.ClearJournal();
  page.Load();
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"txtGetStartPage=txtStartPage",
                                             L"txtStartPage=txtStartPage",
                                             L"txtGetLocalPage=txtLocalPage",
                                             L"txtLocalPage=txtLocalPage",
                                             L"txtStringCheck=s0",
                                             L"txtCheck=11",
                                             L"txtGetDefaultHTMLEditor=txtDefaultHTMLEditor",
                                             L"txtDefaultHTMLEditor=txtDefaultHTMLEditor",
                                             L"txtIETitle=txtIETitle",
                                             L"txtIEToolBarPic=txtIEToolBarPic",
                                             L"txtStringCheck=s2",
                                             L"txtStringCheck=s3",
                                             L"txtStringCheck=s4",
                                             L"txtStringCheck=s5",
                                             L"txtStringCheck=s6",
                                             L"txtCheck=17",
                                             L"txtCheck=18",
                                             L"txtCheck=19",
                                             L"txtCheck=20",
                                             L"txtCheck=21",
                                             L"txtCheck=22",
                                             L"txtCheck=23",
                                             L"txtCheck=24"}));
  // The second Load writes nothing, including no key creations, even though it ran Load again.
  EXPECT_TRUE(Writes().empty()) << "filling texts and probes writes nothing";
}

// Each case sets the box to before, seeds its own path, loads, and expects after plus the
// write-backs, which are given relative to the box's path.
TEST(IESettingsLoad, StringBoxesMatchOnlyTheExactLowerCaseWords) {
  struct Case {
    std::wstring_view box;
    std::function<void(test::PageFixture&, const std::wstring&)> seed;
    int before;
    int after;
    std::vector<std::wstring> writes;  // for the box's own path, relative
  };
  // Both factories return seeders bound to a value; text keeps a view of a string literal, which
  // lives for the whole program.
  auto text = [](std::wstring_view s) {
    return [s](test::PageFixture& f, const std::wstring& p) { f.SeedString(p, s); };
  };
  auto number = [](std::uint32_t n) {
    return [n](test::PageFixture& f, const std::wstring& p) { f.SeedDword(p, n); };
  };
  // Only exact lowercase "yes" and "no" change a string box: "No", "YES" or "yes " leave it as it
  // was with no write. A DWORD stored under a string box is ignored too. A DWORD box, however,
  // takes the string "1" as checked and writes DWORD 1 back.
  const std::vector<Case> cases = {
      {L"chkDisplayGo", text(L"no"), 0, 1, {L"=\"no\""}},
      {L"chkDisplayGo", text(L"yes"), 1, 0, {L"=\"yes\""}},
      {L"chkDisplayGo", text(L"No"), 0, 0, {}},
      {L"chkDisplayGo", text(L"nO"), 0, 0, {}},
      {L"chkDisplayGo", text(L"YES"), 1, 1, {}},
      {L"chkDisplayGo", text(L"yes "), 1, 1, {}},
      {L"chkShowStatusBar", text(L"yes"), 0, 1, {L"=\"yes\""}},
      {L"chkShowStatusBar", text(L"Yes"), 0, 0, {}},
      {L"chkShowStatusBar", text(L"NO"), 1, 1, {}},
      {L"chkShowStatusBar", number(1), 0, 0, {}},
      {L"chkShowStatusBar", number(0), 1, 1, {}},
      {L"chkFullScreen", text(L"yes"), 0, 1, {L"=\"yes\""}},
      {L"chkLockToolBar", text(L"1"), 0, 1, {L"=1"}},
      {L"chkLockToolBar", text(L"yes"), 0, 0, {}},
  };
  for (const auto& c : cases) {
    const BoxRow& r = *std::find_if(kBoxes.begin(), kBoxes.end(),
                                    [&](const BoxRow& b) { return b.name == c.box; });
    test::PageFixture f;
    IESettingsPage page{f.context};
    // Set before the journal is cleared, so the write it makes is not part of the expected writes.
    page.boxes()[c.box].Set(c.before);
    c.seed(f, r.path);
    f.store.ClearJournal();
    page.Load();
    SCOPED_TRACE(Narrow(c.box) + " from " + std::to_string(c.before) + " reading " +
                 Narrow(registry::ValueText(*f.Stored(r.path))));
    EXPECT_EQ(page.boxes()[c.box].value(), c.after);
    std::vector<std::wstring> expected;
    // For example chkDisplayGo with "no" expects kMain + "ShowGoButton" + "=\"no\"".
    for (const auto& w : c.writes) expected.push_back(r.path + w);
    EXPECT_EQ(f.ValueWrites(), expected);
  }
}

// The texts show what ReadValueText gives, and the tool-bar picture falls back to IE5's
// value when IE6's reads as the empty text.
TEST(IESettingsLoad, TextsShowWhatIsStored) {
  // Each case seeds one value and names the box that should show it; every other text box must end
  // up empty.
  struct Case {
    const char* label;
    std::function<void(test::PageFixture&)> seed;
    std::wstring_view box;
    std::wstring shown;
  };
  const std::vector<Case> cases = {
      {"start page", [](auto& f) { f.SeedString(kMain + L"Start Page", L"http://a/"); },
       L"txtStartPage", L"http://a/"},
      {"a DWORD shows its digits", [](auto& f) { f.SeedDword(kMain + L"Window Title", 7); },
       L"txtIETitle", L"7"},
      {"an expandable string stays unexpanded",
       [](auto& f) {
         // Put takes hive, key path without trailing backslash, value name, and a value made of a
         // numeric type and raw bytes.
         f.store.Put(registry::Hive::CurrentUser, L"Software\\Microsoft\\Internet Explorer\\Main",
                     L"Local Page",
                     {static_cast<std::uint32_t>(registry::ValueType::ExpandString),
                      registry::StringBytes(L"%SystemRoot%\\blank.htm")});
       },
       L"txtLocalPage", L"%SystemRoot%\\blank.htm"},
      {"binary data shows nothing",
       [](auto& f) {
         // Binary data of four bytes is stored under Start Page; the case expects the box to show
         // the empty text.
         f.store.Put(registry::Hive::CurrentUser, L"Software\\Microsoft\\Internet Explorer\\Main",
                     L"Start Page",
                     {static_cast<std::uint32_t>(registry::ValueType::Binary), {1, 2, 3, 4}});
       },
       L"txtStartPage", L""},
      {"the editor is the key's default value",
       [](auto& f) { f.SeedString(kEditor, L"\"C:\\Tools\\ed.exe\" \"%1\""); },
       L"txtDefaultHTMLEditor", L"\"C:\\Tools\\ed.exe\" \"%1\""},
      {"IE6 wins over IE5",
       [](auto& f) {
         f.SeedString(kIE6, L"six.bmp");
         f.SeedString(kIE5, L"five.bmp");
       },
       L"txtIEToolBarPic", L"six.bmp"},
      {"IE6 missing: IE5", [](auto& f) { f.SeedString(kIE5, L"five.bmp"); }, L"txtIEToolBarPic",
       L"five.bmp"},
      {"IE6 empty: IE5",
       [](auto& f) {
         f.SeedString(kIE6, L"");
         f.SeedString(kIE5, L"five.bmp");
       },
       L"txtIEToolBarPic", L"five.bmp"},
      {"IE6 DWORD 0 is a text of its own",
       [](auto& f) {
         f.SeedDword(kIE6, 0);
         f.SeedString(kIE5, L"five.bmp");
       },
       L"txtIEToolBarPic", L"0"},
      {"IE7 is never read", [](auto& f) { f.SeedString(kIE7, L"seven.bmp"); }, L"txtIEToolBarPic",
       L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test::PageFixture f;
    IESettingsPage page{f.context};
    // Every box is typed into first, so an empty box after Load shows that Load replaces typed
    // text even when nothing is stored.
    for (const TextRow& t : kTexts) page.text(t.box).Type(L"typed, never set");
    c.seed(f);
    page.Load();
    for (const TextRow& t : kTexts) {
      EXPECT_EQ(page.text(t.box).text(), t.box == c.box ? c.shown : L"") << Narrow(t.box);
    }
  }
}

// "Set" writes the text exactly as it stands to each of its paths, an empty text as an
// empty string, and the next showing reads the same text back.
TEST(IESettingsSet, WritesTheTextAsItStands) {
  // Repeats a mix of quotes, backslashes, an environment reference and non-ASCII characters, then
  // trims to exactly 32 * 1024 = 32,768 characters, the same length as the last text.
  std::wstring big;
  while (big.size() < 32 * 1024) big += L"\"q\" \\b\\ %PATH% \x0416\x4E2D ";
  big.resize(32 * 1024);
  const std::vector<std::wstring> texts = {
      L"",
      L"  padded  ",
      L"\"C:\\Program Files\\Editor\\edit.exe\" \"%1\"",
      L"%USERPROFILE%\\start.htm",
      L"\x0421\x0442\x0430\x0440\x0442 \x8D77\x59CB\x9875 \x03B1\x03B2",
      L"http://x/?a=1&b='2'",
      big,
      std::wstring(32768, L'm'),  // the longest text that can be read back
  };
  // Every text row is tried with every text, each on a fresh fixture so the journal holds only the
  // Set.
  for (const TextRow& t : kTexts) {
    for (const std::wstring& text : texts) {
      SCOPED_TRACE(Narrow(t.button) + " with " + std::to_string(text.size()) + " characters");
      test::PageFixture f;
      IESettingsPage page{f.context};
      // Seeding "old" makes every Set overwrite an existing value rather than create one.
      for (const auto& path : t.written) f.SeedString(path, L"old");
      page.text(t.box).Type(text);
      f.store.ClearJournal();
      page.button(t.button).Press();
      std::vector<std::wstring> expected;
      for (const auto& path : t.written) expected.push_back(Str(path, text));
      EXPECT_EQ(f.Writes(), expected);
      for (const auto& path : t.written) {
        const auto stored = f.Stored(path);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, static_cast<std::uint32_t>(registry::ValueType::String));
        // The stored type must be a plain string, not an expandable one, even for texts containing
        // %...% references.
        EXPECT_EQ(stored->data, registry::StringBytes(text));
      }
      EXPECT_EQ(f.status.line, L"");
      // Typing something else first proves the text shown after Load comes from the store.
      page.text(t.box).Type(L"something else");
      page.Load();
      EXPECT_EQ(page.text(t.box).text(), text);
    }
  }
}

// A text longer than can be read back (32,768 characters and the NUL: 65,538 bytes) would
// be lost to the page, the console program and undo once written: it is refused whole.
TEST(IESettingsSet, ATextLongerThanCanBeReadBackIsRefused) {
  for (const TextRow& t : kTexts) {
    SCOPED_TRACE(Narrow(t.button));
    test::PageFixture f;
    IESettingsPage page{f.context};
    for (const auto& path : t.written) f.SeedString(path, L"old");
    page.text(t.box).Type(std::wstring(32769, L'm'));
    f.store.ClearJournal();
    page.button(t.button).Press();
    EXPECT_TRUE(f.Writes().empty());
    for (const auto& path : t.written) EXPECT_EQ(registry::ValueText(*f.Stored(path)), L"old");
    // The refused text stays in the box at full length, so nothing typed is lost.
    EXPECT_EQ(page.text(t.box).text().size(), 32769u);
    EXPECT_EQ(f.status.line, L"Not saved: " + std::wstring(t.setting) +
                                 L": the text is longer than 32,768 characters, more than can "
                                 L"be read back");
  }
}

TEST(IESettingsSet, RefusedSetKeepsTheTypedTextAndNamesTheSetting) {
  for (const TextRow& t : kTexts) {
    SCOPED_TRACE(Narrow(t.button));
    test::PageFixture f;
    IESettingsPage page{f.context};
    for (const auto& path : t.written) {
      f.SeedString(path, L"old");
      // The second argument is the error code the refused write reports, which the status line
      // quotes.
      f.RefuseWritesTo(path, 1234);
    }
    page.text(t.box).Type(L"new");
    page.button(t.button).Press();
    EXPECT_EQ(page.text(t.box).text(), L"new");
    for (const auto& path : t.written) EXPECT_EQ(registry::ValueText(*f.Stored(path)), L"old");
    EXPECT_EQ(f.status.line, L"Not saved: " + std::wstring(t.setting) +
                                 L": the registry refused the change (error 1234)");
  }
}

// Leaving a text box: text typed but not set, or set and refused, gives way to what is
// stored and is named; set text, or text as stored, stays and nothing is said or written.
TEST(IESettingsLeave, TheBoxShowsWhatIsStored) {
  struct Case {
    const char* what;
    bool press;
    bool refuse;
    std::wstring shown;
    bool told;
  };
  const std::vector<Case> cases = {
      {"typed, not set", false, false, L"old", true},
      {"set", true, false, L"new", false},
      {"set and refused", true, true, L"old", true},
  };
  for (const TextRow& t : kTexts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(Narrow(t.box) + ": " + c.what);
      test::PageFixture f;
      IESettingsPage page{f.context};
      for (const auto& path : t.written) f.SeedString(path, L"old");
      page.Load();
      page.text(t.box).Type(L"new");
      if (c.refuse) {
        for (const auto& path : t.written) f.RefuseWritesTo(path, 1234);
      }
      if (c.press) page.button(t.button).Press();
      // Status and journal are cleared so only what ShowStored itself says and writes is checked.
      f.status.line.clear();
      f.store.ClearJournal();
      page.ShowStored(page.text(t.box));
      EXPECT_EQ(page.text(t.box).text(), c.shown);
      EXPECT_EQ(f.Writes(), std::vector<std::wstring>{});
      EXPECT_EQ(f.status.line, c.told ? L"Not saved: " + std::wstring(t.setting) + L": " +
                                            std::wstring(tweaks::kNotStored)
                                      : L"");
    }
  }
}

// Refuses writes of single values by name, so that the three tool-bar values, which share
// one key, can be refused one at a time.
class ValueRefusingStore final : public registry::ForwardingStore {
 public:
  using ForwardingStore::ForwardingStore;
  // Keyed by value name alone; the key path is not consulted, so the same name in any key is
  // refused.
  std::map<std::wstring, std::uint32_t> refused;  // value name to error

  registry::Outcome SetValue(registry::Hive h, std::wstring_view k, std::wstring_view n,
                             registry::ValueType t, const std::uint8_t* d,
                             std::size_t s) noexcept override {
    // The map uses std::less<std::wstring>, so the view is turned into a wstring for the lookup.
    const auto it = refused.find(std::wstring(n));
    // A refused write returns its error code without reaching the wrapped store, so it never
    // appears in the fixture's journal.
    if (it != refused.end()) return {it->second};
    return ForwardingStore::SetValue(h, k, n, t, d, s);
  }
};

// A refusal of one tool-bar version does not stop the others from being written. When two are
// refused, the status line names the error of the earlier one in IE5, IE6, IE7 order, as the
// second case shows. Error 5 is reported as access denied.
TEST(IESettingsSet, ToolBarPictureWritesEachVersionOnItsOwn) {
  struct Case {
    std::map<std::wstring, std::uint32_t> refused;
    std::vector<std::wstring> written;
    std::wstring line;
  };
  const std::vector<Case> cases = {
      {{{L"BackBitmapIE5", 5}},
       {Str(kIE6, L"pic.bmp"), Str(kIE7, L"pic.bmp")},
       L"Not saved: Tool Bar Picture: access to the registry key was denied"},
      {{{L"BackBitmapIE6", 1234}, {L"BackBitmapIE7", 5}},
       {Str(kIE5, L"pic.bmp")},
       L"Not saved: Tool Bar Picture: the registry refused the change (error 1234)"},
      {{{L"BackBitmapIE7", 1234}},
       {Str(kIE5, L"pic.bmp"), Str(kIE6, L"pic.bmp")},
       L"Not saved: Tool Bar Picture: the registry refused the change (error 1234)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    test::PageFixture f;
    // The refusing store wraps the fixture's store, and a new gateway and context route the page's
    // writes through it while status and probes stay the fixture's.
    ValueRefusingStore refusing(f.store);
    refusing.refused = c.refused;
    registry::Gateway gateway(refusing);
    tweaks::PageContext context{gateway, &f.status, f.probes};
    IESettingsPage page{context};
    page.text(L"txtIEToolBarPic").Type(L"pic.bmp");
    page.button(L"cmdSetIEToolbarPic").Press();
    EXPECT_EQ(f.Writes(), c.written);
    EXPECT_EQ(f.status.line, c.line);
    // The typed text stays in the box after a partly refused Set.
    EXPECT_EQ(page.text(L"txtIEToolBarPic").text(), L"pic.bmp");
  }
}

// A refused click restores the unchecked state and stores nothing. The next successful click on
// another box clears the status line.
TEST_F(IESettingsTest, RefusedClickPutsTheBoxBackAndSaysWhy) {
  // Without an error code, the refusal reads as access denied in the message below.
  RefuseWritesTo(kMain + L"Show_StatusBar");
  page.boxes()[L"chkShowStatusBar"].Click();
  EXPECT_EQ(page.boxes()[L"chkShowStatusBar"].value(), 0);
  EXPECT_FALSE(Stored(kMain + L"Show_StatusBar"));
  EXPECT_EQ(status.line, L"Not saved: Show Status Bar: access to the registry key was denied");

  page.boxes()[L"chkDisableIEFileNew"].Click();
  EXPECT_EQ(status.line, L"");
}

}  // namespace
}  // namespace mf
