/*
 * Builds the markup of the info window's pages as plain strings and works out the window's size,
 * without touching a window. InfoPageHTML picks a builder by page id, and the builder joins
 * catalogue texts (SprText) with wording held here in four languages. Both sources must agree: the
 * language number in the data selects the wording and the website, while SprText reads whatever
 * catalogue is loaded, so load the catalogue before asking for a page. Nothing is cached, so each
 * call reflects the data and catalogue of that moment.
 */
#include "framework/InfoDialogPages.h"

#include <algorithm>
#include <iterator>

#include "framework/ScreenScaleModel.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

// 0 English, 1 German, 2 Spanish, 3 French: the four variants of the pages.
int Variant(int32_t ALanguage) {
  // The case values are language numbers, the results are indexes into the four-element text
  // arrays below. Every other number, right-to-left languages included, falls back to English, so
  // the result stays within 0..3 and needs no range check where it is used.
  switch (ALanguage) {
    case 1: return 1;
    case 4: return 2;
    case 6: return 3;
    default: return 0;
  }
}

// Returns a reference into AData, not a copy, so it is valid only as long as AData is.
const std::string& Site(const TInfoPagesData& AData) {
  switch (Variant(AData.Language)) {
    case 1: return AData.Sites.MakerDE;
    case 2: return AData.Sites.MakerES;
    case 3: return AData.Sites.MakerFR;
    default: return AData.Sites.MakerEN;
  }
}

// The address serves as both target and visible text, and goes in as given, without a scheme being
// added.
std::string Link(const std::string& AAddress) { return "<a=" + AAddress + ">" + AAddress + "</a>"; }

// Right-to-left texts store a paragraph that mixes text with a link in
// screen order: the link, read last, stands first. The markup renderer
// wraps lines from the left, so a wrapped paragraph would show the link in
// the middle of the sentence. The link gets a line of its own below the
// text instead, as in the paragraphs that end in "<p2>" and a link.
std::string InReadingOrder(const std::string& AText, int32_t ALanguage) {
  // Only a text that starts with the link is rearranged; a link further in is left where it
  // stands.
  if (!IsRightToLeftLanguage(ALanguage) || AText.rfind("<a=", 0) != 0) return AText;
  const size_t end = AText.find("</a>");
  if (end == std::string::npos) return AText;
  const std::string text = TrimText(std::string_view(AText).substr(end + 4));
  if (text.empty()) return AText;
  // The 4 is the length of "</a>". For example "<a=x>x</a> TEXT" becomes "TEXT<p2><a=x>x</a>". A
  // text that is nothing but a link has returned above, so no empty line precedes the link.
  return text + "<p2>" + AText.substr(0, end + 4);
}

// The order of the rows is the order on the software page. The four texts of a row must keep the
// order of Variant, whose result indexes them, and the ID must be upper case, because it is
// compared with the upper-cased ProgID.
const TInfoProduct kProducts[] = {
    {"TL", "Tintlet", "tintlet", "icon_prod_tl",
     {"Picks colours from anywhere on the screen and shows them in nine notations.",
      "Nimmt Farben von überall auf dem Bildschirm auf und zeigt sie in neun Schreibweisen.",
      "Captura colores de cualquier parte de la pantalla y los muestra en nueve notaciones.",
      "Capture des couleurs n'importe où sur l'écran et les affiche en neuf notations."}},
    {"RB", "Rubrelle", "rubrelle", "icon_prod_rb",
     {"Renames many files at once with flexible rules and a preview.",
      "Benennt viele Dateien auf einmal um, mit flexiblen Regeln und Vorschau.",
      "Cambia el nombre de muchos archivos a la vez con reglas flexibles y vista previa.",
      "Renomme de nombreux fichiers à la fois avec des règles flexibles et un aperçu."}},
    {"QH", "Quillhash", "quillhash", "icon_prod_qh",
     {"Computes and compares check sums of files and texts.",
      "Berechnet und vergleicht Prüfsummen von Dateien und Texten.",
      "Calcula y compara sumas de comprobación de archivos y textos.",
      "Calcule et compare les sommes de contrôle de fichiers et de textes."}},
    {"TV", "Textaver", "textaver", "icon_prod_tv",
     {"Converts the encoding and line breaks of many text files at once.",
      "Wandelt Kodierung und Zeilenumbrüche vieler Textdateien auf einmal um.",
      "Convierte la codificación y los saltos de línea de muchos archivos de texto a la vez.",
      "Convertit l'encodage et les sauts de ligne de nombreux fichiers texte à la fois."}},
    {"FL", "Folderlyn", "folderlyn", "icon_prod_fl",
     {"Lists files with their properties and exports the list.",
      "Listet Dateien mit ihren Eigenschaften auf und exportiert die Liste.",
      "Enumera archivos con sus propiedades y exporta la lista.",
      "Liste les fichiers avec leurs propriétés et exporte la liste."}},
};

std::string PageIntroduction(const TInfoPagesData& AData) {
  std::string s;
  if (!AData.HelpTexts.empty()) {
    s += "<b>" + SprText(783) + "</b><p2>";
    for (int32_t id : AData.HelpTexts) s += InReadingOrder(SprText(id), AData.Language) + "<p>";
  }
  if (AData.HasBatchVersion) {
    // The suffix extends the last part of the address: "site/tool" gives "site/tool-batch". The
    // catalogue text marks the place of the link with "<X>".
    const std::string link = Link(AData.ProgWebsite + "-batch");
    s += "<b>" + SprText(841) + "</b><p2>" + ReplaceAll(SprText(842), "<X>", link) + "<p>";
  }
  // These closing paragraphs appear even with no help texts and no batch version, so the page is
  // never without content.
  s += "<b>" + SprText(843) + "</b><p2>" + InReadingOrder(SprText(844), AData.Language) + "<p>" +
       InReadingOrder(SprText(845), AData.Language);
  return s;
}

std::string PageSoftware(const TInfoPagesData& AData) {
  static const char* const kIntro[] = {"More software from Quorlen:", "Weitere Software von Quorlen:",
                                       "Más software de Quorlen:", "Autres logiciels de Quorlen :"};
  const int v = Variant(AData.Language);
  const std::string& site = Site(AData);
  std::string s = v == 3 ? "<b>Logiciels</b><p2>" : "<b>Software</b><p2>";
  // The std::string is needed: two plain character pointers cannot be joined with +.
  s += std::string(kIntro[v]) + "<p>";
  // The running program leaves itself out of the list: "tl" becomes "TL" and skips the first row.
  // An ID that matches no row lists all the products.
  const std::string progID = UTF8UpperCase(AData.ProgID);
  for (const TInfoProduct& p : kProducts) {
    if (progID == p.ID) continue;
    const std::string page = site + "/" + p.Slug;
    // Icon, hint and link share one page address. Each entry sets the start position to 55 for its
    // name and text, so the next one has to set it back to 0 before its icon.
    s += "<setstartx=0><remy><movey=3><hint=" + page + "><a=" + page + "><img=" + p.Icon +
         "></a></hint><setremy><setstartx=55><b>" + p.Name + "</b><br>" + p.Text[v] + "<p>";
  }
  // Undoes the 55 left by the last entry, so that the closing link starts at the left again.
  s += "<setstartx=0>" + Link(site + "/software");
  return s;
}

std::string PageServices(const TInfoPagesData& AData) {
  const std::string& site = Site(AData);
  // The wording is whole paragraphs per language instead of catalogue texts; the paths after the
  // site are the same in all four and must be changed in each branch.
  switch (Variant(AData.Language)) {
    case 1:
      return "<b>Individuelle Software</b><p2>Neben unseren eigenen Programmen entwickeln wir Software nach Maß, "
             "passen bestehende Programme an Ihre Bedürfnisse an und gestalten Websites.<p>Fragen Sie uns "
             "unverbindlich: " + Link(site + "/individual") + "<p><b>Webdesign</b><p2>Von der einfachen Seite bis "
             "zum Portal: " + Link(site + "/webdesign") + "<p><b>Unsere Websites</b><p2>" + Link(site + "/software");
    case 2:
      return "<b>Software individual</b><p2>Además de nuestros propios programas desarrollamos software a medida, "
             "adaptamos programas existentes a sus necesidades y diseñamos sitios web.<p>Consúltenos sin "
             "compromiso: " + Link(site + "/individual") + "<p><b>Diseño web</b><p2>Desde una página sencilla "
             "hasta un portal: " + Link(site + "/webdesign") + "<p><b>Nuestros sitios web</b><p2>" +
             Link(site + "/software");
    case 3:
      return "<b>Logiciels sur mesure</b><p2>En plus de nos propres programmes, nous développons des logiciels "
             "sur mesure, adaptons des programmes existants à vos besoins et concevons des sites web.<p>Demandez-"
             "nous sans engagement : " + Link(site + "/individual") + "<p><b>Conception web</b><p2>De la page "
             "simple au portail : " + Link(site + "/webdesign") + "<p><b>Nos sites web</b><p2>" +
             Link(site + "/software");
    default:
      return "<b>Individual Software</b><p2>Besides our own programs we develop software made to measure, adapt "
             "existing programs to your needs and design websites.<p>Ask us without obligation: " +
             Link(site + "/individual") + "<p><b>Web Design</b><p2>From a simple page to a portal: " +
             Link(site + "/webdesign") + "<p><b>Our Websites</b><p2>" + Link(site + "/software");
  }
}

std::string PageDonate(const TInfoPagesData& AData) {
  static const char* const kImage[] = {"donen", "donde", "dones", "donfr"};
  static const char* const kPath[] = {"donate", "spenden", "donar", "donner"};
  const int v = Variant(AData.Language);
  // Picture and path share one index, so both arrays must keep the order of Variant: German takes
  // "donde" and a link ending in "/spenden".
  return "<b>" + SprText(817) + "</b><p2><img=" + kImage[v] + "><p>" + Link(Site(AData) + "/" + kPath[v]);
}

std::string PageAbout(const TInfoPagesData& AData) {
  static const char* const kRights[] = {"All rights reserved.", "Alle Rechte vorbehalten.",
                                        "Todos los derechos reservados.", "Tous droits réservés."};
  static const char* const kThanks[] = {"<b>Thanks</b><p2>", "<b>Danke</b><p2>", "<b>Agradecimientos</b><p2>",
                                        "<b>Remerciements</b><p2>"};
  const int v = Variant(AData.Language);
  std::string years = AData.ProgYear;
  // Compared as text: 2019 and 2024 give "2019-2024", while equal years give just "2019".
  if (AData.ProgCompilationYear != AData.ProgYear) years += "-" + AData.ProgCompilationYear;
  std::string s = "<b>" + SprText(819) + "</b><p2>";
  s += "Copyright © " + years + " Quorlen. " + kRights[v];
  s += (v == 2 ? "<p>Versión " : "<p>Version ") + AData.ProgVersion + "<p>";
  if (!AData.InfoThanks.empty()) {
    // The heading already carries its own markup, and the lines of thanks go in as they are, each
    // ended by a line break.
    s += std::string("<br>") + kThanks[v];
    for (const std::string& line : AData.InfoThanks) s += line + "<br>";
  }
  return s;
}

}  // namespace

// The table is static: the pointer stays valid while the program runs, and the caller must not
// free it.
const TInfoProduct* InfoProducts(int32_t& ACount) {
  ACount = static_cast<int32_t>(std::size(kProducts));
  return kProducts;
}

std::string InfoPageHTML(const TInfoPagesData& AData, int32_t APage) {
  switch (APage) {
    case 5000: return PageIntroduction(AData);
    case 5001:
      // This page comes from the catalogue alone and uses nothing of AData.
      return "<b>" + SprText(846) + "</b><p2>" + SprText(847) + "<p>" + SprText(848) + "<p>" + SprText(849);
    case 5002: return PageSoftware(AData);
    case 5003: return PageServices(AData);
    case 5004: return PageDonate(AData);
    case 5005: return PageAbout(AData);
    default: return std::string();
  }
}

// Kept apart from the headings inside the pages: 783, 817 and 819 serve as both, whereas the
// software and services pages take their headings from wording in the code.
int32_t InfoPageCaptionID(int32_t APage) {
  switch (APage) {
    case 5000: return 783;
    case 5001: return 813;
    case 5002: return 784;
    case 5003: return 816;
    case 5004: return 817;
    case 5005: return 819;
    default: return 0;
  }
}

TInfoWindowSize InfoWindowClientSize(int32_t AHelpTextCount, double APPI, int32_t AScreenWidth,
                                     int32_t AScreenHeight) {
  // Designed at 96 dpi, then kept the screen margin smaller than the screen.
  const int32_t height = AHelpTextCount > 5 ? 650 : 600;
  // Five help texts still give 600, six give 650. At 192 pixels per inch 730 x 600 becomes 1460 x
  // 1200 before the fit. Width and height are limited separately, so a small screen can change the
  // proportions.
  return {FitToScreenAt(ScaleFrom96At(730, APPI), AScreenWidth, APPI),
          FitToScreenAt(ScaleFrom96At(height, APPI), AScreenHeight, APPI)};
}
