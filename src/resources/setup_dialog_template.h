// Dialog 340: the data files setup dialog.
#pragma once

#include "platform/dialog_template.h"

inline constexpr int kSetupDirEdit = 341;
inline constexpr int kSetupExtEdit = 342;

inline const TDialogTemplate kSetupDialogTemplate{
    .Name = "340",
    .Caption = "QV 1.0  -   Data Files Setup:",
    .FontName = "Helv",
    .FontSize = 10,
    .X = 12,
    .Y = 51,
    .Width = 196,
    .Height = 81,
    .Controls =
        {
            {TControlKind::Static, -1, "&Directory:", 6, 8, 35, 10},
            {TControlKind::Edit, kSetupDirEdit, "", 43, 6, 128, 12},
            {TControlKind::Static, -1, "&Extension  :  (ie TXT)", 6, 32, 78, 10},
            {TControlKind::Edit, kSetupExtEdit, "", 79, 31, 33, 12},
            {TControlKind::DefaultPushButton, kIdOk, "OK", 133, 31, 50, 14},
            {TControlKind::PushButton, kIdCancel, "Cancel", 134, 53, 50, 14},
        },
};
