#include "dialogs/help_text.h"

const std::array<std::string_view, kHelpLineCount>& HelpLines() {
  // Blanks at either end belong to the text: they line the entries up.
  static constexpr std::array<std::string_view, kHelpLineCount> kLines = {
      "   ######### Qv 1.0 #########   ",                                        // 1
      "This application produces closing price / Volume charts",                 // 2
      "from .SEZ format data files.",                                            // 3
      "The upper chart is the Price/ Volume plot for the selected company",      // 4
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
      "   are stored.  ie C:\\STOCKS ",                                          // 23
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
      "            Company Volume is YELLOW on the chart",                       // 43
      "            Market Volume is PURPLE",                                     // 44
      "",                                                                        // 45
      ">> Market : The average percentage change in price from open to close",   // 46
      "            for every company in the data file for that day",             // 47
      "            Market is BLACK on the chart",                                // 48
      "",                                                                        // 49
      ">> Open : The opening price in dollars",                                  // 50
      "          Open price is RED on the chart   ",                             // 51
      "",                                                                        // 52
      ">> Close: The closing price in dollars",                                  // 53
      "          Not shown on chart  ",                                          // 54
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
      "   Averages.QV, both in the directory the program was started from.",     // 67
      "",                                                                        // 68
      "   Questions and reports: ask whoever gave you your copy of Quorvel.",    // 69
      "",                                                                        // 70
      "",                                                                        // 71
      "         ------------------------------------------",                     // 72
  };
  return kLines;
}
