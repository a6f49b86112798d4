// The resource compiler: sources to data and back through the binary form, the key check,
// errors with line numbers, and help sources with their cross-references.
#include <gtest/gtest.h>

#include "tools/kresc/ResourceSource.h"
#include "tv/Menu.h"
#include "tv/Resource.h"
#include "tv/Window.h"

namespace {
using namespace tv;

TEST(ResourceCompiler, SourceRoundTripsThroughTheBinaryForm) {
  std::vector<std::string> errors;
  ResourceData d = kresc::ParseResourceSource(R"(
strings Strings   # comment
  1100 "Line one\r\x03centred"
  1101 "100% \"quoted\""
end
menu Menu1541
  submenu "~F~ile" help 7
    item "~V~iew" 126 key F3 hint "F3" help 8
    separator
    submenu "~M~ore"
      item "~D~eep" 2104 key Shift-F3
    end
  end
end
dialog MustD64 30 8 "Note"
  input 2 2 20 3 16
  label 1 1 20 2 "~N~ame" 0
  button 10 5 20 7 "O~K~" 10 default
end
)", "x.rsrc", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  auto back = DecodeResources(EncodeResources(d));
  ASSERT_TRUE(back.has_value());
  TResourceFile res(std::move(*back));
  auto s = res.GetStrings("Strings");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Get(1100), "Line one\r\x03" "centred");
  EXPECT_EQ(s->Get(1101), "100% \"quoted\"");
  EXPECT_EQ(s->Get(1102), "");
  auto m = res.GetMenu("Menu1541");
  ASSERT_NE(m, nullptr);
  TMenuItem* deep = FindMenuCommand(*m, 2104);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->KeyCode, 0x5600);
  TMenuItem* view = FindMenuCommand(*m, 126);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->KeyCode, 0x3D00);
  EXPECT_EQ(view->Param, "F3");
  EXPECT_EQ(view->HelpCtx, 8);
  EXPECT_EQ(m->Items[0].HelpCtx, 7);
  auto dlg = res.GetDialog("MustD64");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Size, (TPoint{30, 8}));
  EXPECT_EQ(dlg->Subviews().size(), 4u);  // frame and three controls
  EXPECT_EQ(res.GetMenu("Strings"), nullptr);  // another kind
  EXPECT_EQ(res.GetDialog("Nothing"), nullptr);
}

TEST(ResourceCompiler, ErrorsNameTheLine) {
  struct Case {
    std::string src;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {"strings A\n 1 \"x\"\n 1 \"y\"\nend\n", "x.rsrc:3: key 1 defined twice"},
           {"strings A\n 1 \"open\nend\n", "x.rsrc:2: unterminated text"},
           {"menu M\n item \"a\" 5 key Hyper-Q\nend\n", "x.rsrc:2: unknown key Hyper-Q"},
           {"strings A\n", "x.rsrc:1: \"end\" missing for A"},
           {"widget W\n", "x.rsrc:1: unknown object kind widget"},
       }) {
    std::vector<std::string> errors;
    kresc::ParseResourceSource(c.src, "x.rsrc", errors);
    ASSERT_FALSE(errors.empty()) << c.src;
    EXPECT_EQ(errors[0], c.error);
  }
}

TEST(ResourceCompiler, KeyCheckReportsEveryMissingNeed) {
  std::vector<std::string> errors;
  ResourceData d = kresc::ParseResourceSource(
      "strings MessageBox\n 1 \"a\"\n 2 \"b\"\n 4 \"d\"\nend\nmenu Menu0\nend\n", "x", errors);
  auto missing = kresc::CheckKeys(
      "strings MessageBox 1-4\nmenu Menu0\ndialog AboutBox\nstrings Menu0\n", "keys", d);
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(missing[0], "keys:1: \"MessageBox\" lacks key 3");
  EXPECT_EQ(missing[1], "keys:3: dialog \"AboutBox\" is missing");
  EXPECT_EQ(missing[2], "keys:4: \"Menu0\" is a menu, not a strings");
}

TEST(ResourceCompiler, HelpSourceChecksCrossReferences) {
  std::vector<std::string> errors;
  THelpData h = kresc::ParseHelpSource(
      ".topic 0 Contents\nSee {Menus:10}.\n\n.topic 10 Menus\nBack to {it:0} or {x:99}.\n", "h",
      errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "h:5: no topic 99");
  ASSERT_EQ(h.Topics.size(), 2u);
  EXPECT_EQ(h.Topics[0].Lines.size(), 1u);  // trailing blank line dropped
  TShownLine l = ParseHelpLine(h.Topics[1].Lines[0]);
  EXPECT_EQ(l.Text, "Back to it or x.");
  ASSERT_EQ(l.Links.size(), 2u);
  EXPECT_EQ(l.Links[0].Column, 8);
  EXPECT_EQ(l.Links[0].Length, 2);
  EXPECT_EQ(l.Links[0].Target, 0);
}

TEST(ResourceCompiler, DamagedBinaryIsRejected) {
  std::vector<std::string> errors;
  std::string bytes = EncodeResources(
      kresc::ParseResourceSource("strings A\n 1 \"abc\"\nend\n", "x", errors));
  EXPECT_TRUE(DecodeResources(bytes).has_value());
  EXPECT_FALSE(DecodeResources(bytes.substr(0, bytes.size() - 1)).has_value());
  EXPECT_FALSE(DecodeResources(bytes + "x").has_value());
  EXPECT_FALSE(DecodeResources("KLRES2\n").has_value());
}

}  // namespace
