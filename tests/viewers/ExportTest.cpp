// What the export proposes for each detected type, the choice the dialog hands back, the
// extensions, and the numbered names of UniqueExportName.
#include <gtest/gtest.h>

#include <set>

#include "viewers/Export.h"
#include "viewers/Geos.h"

using namespace view;

// When the plain name is taken, a digit is appended while the name stays within eight characters;
// MY_GAME has seven, so it becomes MY_GAME0.
TEST(ExportNames, NumberedNamesKeepEightCharacters) {
  std::set<std::string> present = {"MY_GAME.BAS"};
  auto taken = [&](const std::string& n) { return present.count(n) > 0; };
  EXPECT_EQ(UniqueExportName("MY_GAME", "BAS", taken), "MY_GAME0.BAS");
  present = {"ABCDEFGH.TXT"};
  // ABCDEFGH already has eight characters, so its last character gives way to the digit: ABCDEFG0.
  EXPECT_EQ(UniqueExportName("ABCDEFGH", "TXT", taken), "ABCDEFG0.TXT");
  for (int n = 0; n < 10; ++n) present.insert("ABCDEFG" + std::to_string(n) + ".TXT");
  // ABCDEFGH.TXT and ABCDEFG0 to ABCDEFG9 are all taken, so the counter reaches 10; two digits
  // need two characters, and the stem is cut to six: ABCDEF10.
  EXPECT_EQ(UniqueExportName("ABCDEFGH", "TXT", taken), "ABCDEF10.TXT");
  // A.TXT is not in the set, so the name comes back unchanged with no number.
  EXPECT_EQ(UniqueExportName("A", "TXT", taken), "A.TXT");
  // If every candidate is reported taken, the search gives up and returns an empty string.
  EXPECT_EQ(UniqueExportName("A", "TXT", [](const std::string&) { return true; }), "");
}

// In every row the mapping passed in comes back unchanged. The load address is skipped only for
// Autostart, BasicV2, SimonsBasic and Picture. GEOS fonts and unknown files get the hex view.
TEST(ExportChoice, ProposalsByDetectedType) {
  const struct {
    std::uint16_t type;
    int mapping;
    int view, proposedMapping;
    bool skip;
  } cases[] = {{dtype::Unknown, cmode::Cbm1, vkind::Hex, cmode::Cbm1, false},
               {dtype::Autostart, cmode::Cbm2, vkind::Asm, cmode::Cbm2, true},
               {dtype::BasicV2, cmode::Cbm2, vkind::Basic, cmode::Cbm2, true},
               {dtype::SimonsBasic, cmode::Cbm1, vkind::Basic, cmode::Cbm1, true},
               {dtype::Picture, cmode::Cbm1, vkind::Picture, cmode::Cbm1, true},
               {dtype::Text, cmode::Scr1, vkind::Text, cmode::Scr1, false},
               {gtype::GeoPaint, cmode::Ibm, vkind::Picture, cmode::Ibm, false},
               {gtype::PhotoAlbum, cmode::Ibm, vkind::Picture, cmode::Ibm, false},
               {gtype::GeoWrite, cmode::Ibm, vkind::Text, cmode::Ibm, false},
               {gtype::TextScrap, cmode::Ibm, vkind::Text, cmode::Ibm, false},
               {gtype::Font, cmode::Ibm, vkind::Hex, cmode::Ibm, false}};
  for (const auto& c : cases) {
    // The file info is built from an empty name, the type code and the mapping.
    const TExportChoice p = ProposedExport({"", c.type, c.mapping});
    EXPECT_EQ(p.View, c.view) << c.type;
    EXPECT_EQ(p.Mapping, c.proposedMapping) << c.type;
    EXPECT_EQ(p.SkipLoadAddress, c.skip) << c.type;
  }
}

TEST(ExportChoice, GeosFilesTakeTheGeosViewAfterTheChoice) {
  const TExportChoice paint = ProposedExport({"", gtype::GeoPaint, cmode::Ibm});
  // Choosing Picture for a GeoPaint proposal keeps its GEOS type but switches the view to
  // vkind::Geos, and the extension is PCX.
  EXPECT_EQ(ChosenExport(paint, vkind::Picture, cmode::Ibm).Type, gtype::GeoPaint);
  EXPECT_EQ(ChosenExport(paint, vkind::Picture, cmode::Ibm).View, vkind::Geos);
  EXPECT_EQ(ExportExtension(ChosenExport(paint, vkind::Picture, cmode::Ibm)), "PCX");
  // The same proposal chosen as Text changes the type to GeoWrite, which is saved as TXT.
  EXPECT_EQ(ChosenExport(paint, vkind::Text, cmode::Ibm).Type, gtype::GeoWrite);
  EXPECT_EQ(ExportExtension(ChosenExport(paint, vkind::Text, cmode::Ibm)), "TXT");
  // A view with no GEOS form, here Asm, clears the type to 0.
  EXPECT_EQ(ChosenExport(paint, vkind::Asm, cmode::Ibm).Type, 0);
  // For a non-GEOS file the chosen view and mapping replace the proposed ones as given; Cbm1
  // becomes Scr2.
  const TExportChoice basic = ChosenExport(ProposedExport({"", dtype::BasicV2, cmode::Cbm1}),
                                           vkind::Asm, cmode::Scr2);
  EXPECT_EQ(basic.View, vkind::Asm);
  EXPECT_EQ(basic.Mapping, cmode::Scr2);
  EXPECT_EQ(ExportExtension(basic), "ASM");
  EXPECT_EQ(ExportExtension(ChosenExport(basic, vkind::Basic, cmode::Cbm1)), "BAS");
  // The hex view gets TXT as its extension, the same as text.
  EXPECT_EQ(ExportExtension(ChosenExport(basic, vkind::Hex, cmode::Cbm1)), "TXT");
}
