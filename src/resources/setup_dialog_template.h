// Dialog 340: the data files setup dialog, with a names list field and two
// Browse buttons beside the documented controls (the dialog is wider and
// taller for them).
#pragma once

#include "platform/dialog_template.h"

inline constexpr int kSetupDirEdit = 341;
inline constexpr int kSetupExtEdit = 342;
inline constexpr int kSetupNamesEdit = 343;
inline constexpr int kSetupBrowseDir = 344;
inline constexpr int kSetupBrowseNames = 345;

inline const TDialogTemplate kSetupDialogTemplate{
    .Name = "340",
    .Caption = "QV 1.0  -   Data Files Setup:",
    .FontName = "Helv",
    .FontSize = 10,
    .X = 12,
    .Y = 51,
    .Width = 232,
    .Height = 94,
    .Controls =
        {
            {TControlKind::Static, -1, "&Directory:", 6, 8, 35, 10},
            {TControlKind::Edit, kSetupDirEdit, "", 43, 6, 128, 12},
            {TControlKind::PushButton, kSetupBrowseDir, "&Browse...", 176, 5, 50, 14},
            {TControlKind::Static, -1, "&Extension  :  (ie TXT)", 6, 32, 78, 10},
            {TControlKind::Edit, kSetupExtEdit, "", 79, 31, 33, 12},
            {TControlKind::Static, -1, "&Names list:", 6, 76, 35, 10},
            {TControlKind::Edit, kSetupNamesEdit, "", 43, 74, 128, 12},
            {TControlKind::PushButton, kSetupBrowseNames, "B&rowse...", 176, 73, 50, 14},
            {TControlKind::DefaultPushButton, kIdOk, "OK", 133, 31, 50, 14},
            {TControlKind::PushButton, kIdCancel, "Cancel", 134, 53, 50, 14},
        },
};
