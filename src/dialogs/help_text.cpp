/*
 * Holds the help text and joins it into one list of lines. A fixed block of text comes first, then
 * the chart's keys and the menu commands laid out in two columns, then prose on the charts, files,
 * import and command line. The tables are constants, and the joined list is built on the first
 * request and kept, so later requests return the same strings. The chart's keys are also handed
 * out as raw pairs, which lets another view lay them out in its own way while the wording stays in
 * one place.
 */
#include "dialogs/help_text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Blanks at either end belong to the text: they line the entries up.
constexpr std::array<std::string_view, kDocumentedHelpLineCount> kDocumentedLines = {
    "   ######### Qv 1.0 #########   ",                                        // 1
    "This application produces closing price / Volume charts",                 // 2
    "from .SEZ format data files.",                                            // 3
    "The upper chart is the closing Price plot for the selected company",      // 4
    "the lower Graph shows the Average Price change and volume,",              // 5
    "for the entire Data file (ie entire market performance)",                 // 6
    "",                                                                        // 7
    "ZOOM IN; you can zoom in on the graph by clicking the LEFT mouse",        // 8
    "  button , the graph will be resized and optimised for the period",       // 9
    "  being displayed",                                                       // 10
    "",                                                                        // 11
    "ZOOM OUT; Zoom out by clicking the RIGHT mouse button",                   // 12
    "",                                                                        // 13
    "## SETUP  - PERIOD ",                                                     // 14
    "  Select to change chart period, the FROM date is the first date",        // 15
    "  for the chart being produced, the TO date is the last date.",           // 16
    "  Note:  TO date can not be after the Newest date in data base",          // 17
    "         and From date can not be before the Oldest date",                // 18
    "",                                                                        // 19
    "",                                                                        // 20
    "## SETUP - DataBase ",                                                    // 21
    "   Enter the DIRECTORY where the ascii (SEZ format)  data files",         // 22
    "   are stored.  ie /home/me/stocks ",                                     // 23
    "   Enter the Extension of the file names eg if the Files are ",           // 24
    "   named \"970101.asx\", \"970102.asx\" then EXTENSION =  ASX",           // 25
    "   or if they are  \"19970101.TXT\"  then Extension = TXT",               // 26
    "",                                                                        // 27
    "## CHART - new ",                                                         // 28
    "   A List of Company codes extracted from the newest data File ",         // 29
    "   is displayed, Select or enter a code to produce a chart for",          // 30
    "   the period selected in SETUP- PERIOD",                                 // 31
    "",                                                                        // 32
    "## Chart - Market ",                                                      // 33
    "   Plots the average price change and volume for the Period slected",     // 34
    "   in SETUP - PERIOD",                                                    // 35
    "   Note: The Market is automatically plotted along with any company",     // 36
    "   selected via CHART- NEW",                                              // 37
    "",                                                                        // 38
    "",                                                                        // 39
    "",                                                                        // 40
    ">> Volume : Shows the volume (in 100s) for selected company for the",     // 41
    "            day at the mouse pointer",                                    // 42
    "            Company Volume is not shown on the chart",                    // 43
    "            Market Volume is PURPLE",                                     // 44
    "",                                                                        // 45
    ">> Market : The average percentage change in price from open to close",   // 46
    "            for every company in the data file for that day",             // 47
    "            Market is BLACK on the chart",                                // 48
    "",                                                                        // 49
    ">> Open : The opening price in dollars",                                  // 50
    "          Not shown on chart  ",                                          // 51
    "",                                                                        // 52
    ">> Close: The closing price in dollars",                                  // 53
    "          Close price is RED on the chart   ",                            // 54
    "",                                                                        // 55
    ">> % :    This shows the percentage change between the closing price ",   // 56
    "          and the previous day closing price",                            // 57
    "",                                                                        // 58
    ">> Date:  The date of the selected day is displayed on the left side",    // 59
    "          of the data window",                                            // 60
    "",                                                                        // 61
    "",                                                                        // 62
    "   Quorvel 1.0",                                                          // 63
    "",                                                                        // 64
    "   Closing price, volume and market charts from SEZ format data files.",  // 65
    "   The settings are kept in qv.dat and the market averages in",           // 66
    "   Averages.QV, both in the working directory (see Using Quorvel).",      // 67
    "",                                                                        // 68
    "   Free software under the GNU GPL, version 3 or later.",                 // 69
    "",                                                                        // 70
    "",                                                                        // 71
    "         ------------------------------------------",                     // 72
};

// Each row is the keys, then what they do. The same rows feed the help text and ChartShortcuts(),
// so a change of wording here reaches both. The array size is written out by hand: a row too many
// does not compile, but a row too few does, and leaves an empty entry at the end of the table.
// Change the 12 together with the rows. The order here is the order shown.
constexpr std::array<THelpShortcut, 12> kChartShortcuts = {{
    {"Left / Right", "one day earlier / later"},
    {"Page Up / Page Down", "one window of days earlier / later"},
    {"Home / End", "the first / the last day"},
    {"+ (or =) / -", "zoom in about the middle / zoom out"},
    {"0 (or Ctrl+0)", "the whole period in the window at once"},
    {"left mouse button", "zoom in about the pointer"},
    {"right mouse button", "zoom out, past a day a pixel to 2, 4, 8 days"},
    {"wheel, touchpad", "scroll, three days a notch"},
    {"Ctrl + wheel", "zoom in about the pointer / zoom out"},
    {"scroll bar", "scroll by days"},
    {"pointer", "the strip and the crosshair show its day"},
    {"a dropped folder", "becomes the data directory"},
}};

// These rows go into the help text alone; ChartShortcuts() does not return them. The menu path and
// its shortcut are plain text, not taken from the menu itself, so a renamed command or a new key
// has to be changed here as well. As with the chart's keys, the 27 must follow the number of rows.
// The longest entry, the one for reopening the last chart, takes 34 characters, or 37 with its
// indent, and so still fits before the second column.
constexpr std::array<THelpShortcut, 27> kMenuCommands = {{
    {"Chart > New (Ctrl+N)", "pick a company and chart it"},
    {"Chart > Market", "compute the market chart again"},
    {"Chart > Recent Companies", "chart one again (Ctrl+1 .. Ctrl+9)"},
    {"Chart > Reopen Last Chart at Start", "the last chart comes back at start"},
    {"Chart > Trace Console", "what the program read and computed"},
    {"Chart > Quit (Ctrl+Q)", "end Quorvel (the settings are kept)"},
    {"Setup > Period", "the first and the last day charted"},
    {"Setup > Data Files", "the data directory, extension, names list"},
    {"Setup > Recent Data Directories", "go back to one used before"},
    {"Setup > Import CSV...", "day files made from CSV price files"},
    {"View > Axis Labels", "the price and date labels off and on"},
    {"View > Crosshair", "the crosshair off and on"},
    {"View > Smooth Lines", "antialiased lines off and on"},
    {"View > Price Style", "the close line, OHLC bars or candles"},
    {"View > Logarithmic Prices", "equal ratios at equal heights, off and on"},
    {"View > Whole Period (0)", "every day of the period at once"},
    {"View > Moving Averages", "two averages of the close off and on"},
    {"View > Moving Average Lengths...", "their lengths in trading days"},
    {"View > Company vs Market", "the close over the index, 100 at left"},
    {"View > Volume Bars", "the company's volume under its price"},
    {"View > Save Picture (Ctrl+S)", "the charts as a PNG picture"},
    {"View > Copy Picture (Ctrl+C)", "the charts to the clipboard"},
    {"View > Print (Ctrl+P)", "the charts on paper"},
    {"View > Print to PDF", "the charts in a PDF file"},
    {"Help > Contents (F1)", "this text"},
    {"Help > Keyboard Shortcuts", "the keys and the mouse"},
    {"Help > About Quorvel", "the version and the licence"},
}};

// Where the second column starts, counted from 0 and with the three-blank indent included. An
// entry of up to 38 characters with its indent keeps the column straight, since two blanks must
// still fit before position 40. A longer entry pushes its own description to the right and leaves
// the other rows as they are.
constexpr std::size_t kColumn = 40;

// Appends one line per row to the end of lines, in the order of the rows, and leaves what is
// already there untouched. The padding counts bytes, so the columns line up only for text with one
// byte a character, shown in a fixed-pitch font as THelpDialog does.
void AddTable(std::vector<std::string>& lines, std::span<const THelpShortcut> rows) {
  for (const THelpShortcut& row : rows) {
    std::string line = "   " + std::string(row.Keys);
    // The max keeps resize from ever cutting the entry and guarantees a gap of at least two
    // blanks. The entry for Chart > New is 23 characters with its indent, so it is padded with 17
    // blanks to 40; one of 45 characters would grow to 47, and its description would start there.
    line.resize(std::max(kColumn, line.size() + 2), ' ');
    lines.push_back(line + std::string(row.Does));
  }
}

// Puts the whole text together from top to bottom, so the order of the calls is the order on the
// screen. A section heading has to be added just before its table, because AddTable writes rows
// only. Nothing is wrapped here: each string becomes one line, and the longest one decides how
// wide THelpDialog opens.
std::vector<std::string> BuildHelpLines() {
  // The fixed block goes in first and unchanged, so the line numbered n in its table is at index n
  // - 1 of the result. New text belongs after it, or those positions shift.
  std::vector<std::string> lines(kDocumentedLines.begin(), kDocumentedLines.end());
  // Takes string views so that literals can be listed without building temporary strings, and
  // makes the owned copies as it inserts them. The iterator form of insert is needed for that: a
  // string is not made from a string view implicitly, so the list could not be handed to insert as
  // it is.
  const auto add = [&lines](std::initializer_list<std::string_view> more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  add({"", "", "## Using Quorvel", "", ">> Keys and mouse (over the charts)"});
  AddTable(lines, kChartShortcuts);
  add({"", ">> Menus"});
  AddTable(lines, kMenuCommands);
  // Plain text throughout: figures such as the 50 and 200 day averages, the file names and the
  // options are not read from the code that uses them, so they must be kept in step by hand. The
  // sample day-file line fits what ParseCompanyRecord reads: 1.250 comes back as Open 1250, 1.285
  // as Close 1285, and 4567 as the volume, which in hundreds stands for 456,700 shares. Blanks
  // inside the strings carry the indents and must stay.
  add({"",
       ">> The charts",
       "   Upper chart: the company's closing price, a dark red line.",
       "   Lower chart: the market index (black, starting at 2000) and the",
       "   market's mean volume (purple), with a scale for each.",
       "   The strip between them shows the day under the pointer: weekday,",
       "   date, code, open and close price, the change from the day before,",
       "   the volume (100s) and the market's mean change.",
       "",
       ">> Views, styles and overlays",
       "   Zoomed out past one day a pixel, a pixel column holds 2, 4, 8 ...",
       "   days and is drawn from the lowest to the highest figure of its",
       "   days, so a one-day spike is never lost. Whole Period (0) shows the",
       "   whole chart period at once, in as few days a column as that takes.",
       "   In these views the strip shows the newest day of the column under",
       "   the pointer and, where the window has room, says so beside its",
       "   fields: Newest of 6 days, from the column's first date.",
       "   Price Style: the close as a line, OHLC bars (the open ticked left,",
       "   the close right) or candles (green when the close is at or above",
       "   the open, red below). A day whose figures make no sane bar is drawn",
       "   as its close alone; days too narrow for a bar, and the columns of",
       "   several days, as their ranges from low to high. High and Low join",
       "   the strip while a bar style is on.",
       "   Logarithmic Prices: equal ratios at equal heights in the upper",
       "   chart, labelled at 1, 2 and 5 times a power of ten.",
       "   Moving Averages: two averages of the close, 50 and 200 days until",
       "   Moving Average Lengths... sets others. Company vs Market: the close",
       "   divided by the market index, 100 at the first day in view, in the",
       "   lower chart on a scale of its own. Volume Bars: the company's",
       "   volume at the foot of the upper chart. While any of them is on, a",
       "   legend in the upper chart's corner names each line in its colour.",
       "",
       ">> Where the files live",
       "   qv.dat (the settings) and Averages.QV (the market figures, kept so",
       "   that the next start computes only new days) are in the working",
       "   directory: the directory Quorvel was started in, or DIR when it was",
       "   started as  quorvel --workdir DIR . Started from the desktop's menu,",
       "   that is ~/.local/share/quorvel (or $XDG_DATA_HOME/quorvel).",
       "   Beside qv.dat, quorvel.ini keeps the session: the window, the last",
       "   chart and its view, the recent companies and data directories.",
       "   The day files and the names list are in the data directory: set it",
       "   in Setup > Data Files, drop a folder on the window, or name it on",
       "   the command line:  quorvel DATA_DIR .",
       "   Day files are named yyyymmdd.EXT (or yymmdd.EXT), one line a company:",
       "      ABC,19970102,1.250,1.300,1.200,1.285,4567",
       "   code, date, open, high, low, close, volume in hundreds of shares.",
       "   A names list (NAMES.TXT) holds lines such as",
       "      \"ABC\",\"\",\"ABC MINING LIMITED\",\"Materials\"",
       "",
       ">> Your own CSV data",
       "   Setup > Import CSV... (or  quorvel-import --out DATA_DIR FILE... )",
       "   turns CSV price files into day files: one file a ticker",
       "   (Date,Open,High,Low,Close,Volume, named AAPL.csv or aapl.us.txt) or",
       "   one file with a Symbol or Name column. Days already in the data",
       "   directory are merged, and their market figures are computed afresh.",
       "",
       ">> Command line",
       "   quorvel [--workdir DIR] [--no-restore] [--trace FILE|-] [DATA_DIR]",
       "   quorvel --help lists the options; man quorvel explains them."});
  return lines;
}

}  // namespace

// Returns a reference to the one shared list, so callers can loop over it without a copy and may
// keep the reference while the program runs. It is const because every caller sees the same
// strings.
const std::vector<std::string>& HelpLines() {
  // Built when the first caller arrives, and not again when the help is opened a second time. The
  // language makes this first initialisation happen once even if two threads call together. The
  // lines own their characters, so they do not depend on the temporary lists they were built from.
  static const std::vector<std::string> kLines = BuildHelpLines();
  return kLines;
}

// The span points into a constant array that lives as long as the program, so it stays valid after
// the call and nothing is copied. As that array is set up at compile time, this also works while
// other static objects are still being constructed. The rows come without padding or indent, which
// AddTable adds only to the help text.
std::span<const THelpShortcut> ChartShortcuts() {
  return kChartShortcuts;
}
