// Dialog "PERIOD_DIALOG": the chart period dialog.
#pragma once

#include "platform/dialog_template.h"

// The two fields the user can edit: both are enabled and hold no text in the template.
inline constexpr int kPeriodFromEdit = 701;
inline constexpr int kPeriodToEdit = 702;
// These two edits carry kStyleDisabled, as do their labels, so they show the database's bounds
// without taking input.
inline constexpr int kPeriodOldestEdit = 703;
inline constexpr int kPeriodNewestEdit = 704;

// The rows fall into two groups, the period above and the database's dates below. Each edit is 35
// by 12, and the lower pair starts at 74 and ends at 86 of the dialog's 107.
inline const TDialogTemplate kPeriodDialogTemplate{
    .Name = "PERIOD_DIALOG",
    .Caption = "Period",
    .FontName = "Helv",
    .FontSize = 10,
    .X = 19,
    .Y = 37,
    .Width = 153,
    .Height = 107,
    .Controls =
        {
            {TControlKind::Static, -1, "Chart ...", 7, 8, 46, 8},
            {TControlKind::Static, -1, "&From (yyyymmdd) :", 7, 20, 62, 8},
            {TControlKind::Edit, kPeriodFromEdit, "", 8, 33, 35, 12},
            {TControlKind::Static, -1, "&To :", 56, 34, 16, 8},
            {TControlKind::Edit, kPeriodToEdit, "", 74, 33, 35, 12},
            {TControlKind::DefaultPushButton, kIdOk, "Ok", 116, 32, 28, 18},
            {TControlKind::Static, -1, "Database...", 7, 50, 39, 8, kStyleDisabled},
            {TControlKind::Static, -1, "Oldest :", 7, 62, 35, 8, kStyleDisabled},
            {TControlKind::Static, -1, "Newest :", 64, 62, 41, 8, kStyleDisabled},
            {TControlKind::Edit, kPeriodOldestEdit, "", 8, 74, 35, 12, kStyleDisabled},
            {TControlKind::Edit, kPeriodNewestEdit, "", 66, 74, 35, 12, kStyleDisabled},
            {TControlKind::PushButton, kIdCancel, "Cancel", 113, 67, 34, 17},
        },
};
