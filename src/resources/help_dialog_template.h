// Dialog "HELPDIALOG": the help dialog. Its one button carries the cancel id.
#pragma once

#include "platform/dialog_template.h"

inline constexpr int kHelpList = 800;

inline const TDialogTemplate kHelpDialogTemplate{
    .Name = "HELPDIALOG",
    .Caption = "QV Help",
    .FontName = "",  // the system font
    .X = 10,
    .Y = 33,
    .Width = 238,
    .Height = 147,
    .Controls =
        {
            {TControlKind::ListBox, kHelpList, "", 4, 4, 230, 123,
             kStyleBorder | kStyleAlwaysVScroll | kStyleNotify},
            {TControlKind::DefaultPushButton, kIdCancel, "OK", 201, 129, 24, 14},
        },
};
