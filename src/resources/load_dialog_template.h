// Dialog 269: the progress dialog of a company series load.
#pragma once

#include "platform/dialog_template.h"

// The three texts with ids of their own start with filler ("   ", "yyyymmdd.asx", "CODE"); the
// fixed labels share -1.
inline constexpr int kLoadDialogPercent = 270;
inline constexpr int kLoadDialogFileName = 271;
inline constexpr int kLoadDialogCode = 274;

// The sole button is the default one and carries kIdCancel, so the template offers no OK. The
// percentage stands between two labels on row 66: "Done:" from 15, the number from 39, "%" from
// 62.
inline const TDialogTemplate kLoadDialogTemplate{
    .Name = "269",
    .Caption = "New Chart",
    .FontName = "",
    .FontSize = 8,
    .X = 35,
    .Y = 44,
    .Width = 133,
    .Height = 83,
    .Controls =
        {
            {TControlKind::Static, -1, "Loading Data...", 10, 4, 126, 11},
            {TControlKind::CenteredStatic, kLoadDialogCode, "CODE", 8, 24, 43, 8},
            {TControlKind::DefaultPushButton, kIdCancel, "Cancel", 77, 26, 46, 18},
            {TControlKind::Static, kLoadDialogFileName, "yyyymmdd.asx", 7, 34, 56, 8},
            {TControlKind::Static, kLoadDialogPercent, "   ", 39, 66, 20, 8},
            {TControlKind::Static, -1, "Done:", 15, 66, 27, 8},
            {TControlKind::Static, -1, "%", 62, 66, 14, 8},
        },
};
