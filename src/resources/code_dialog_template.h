// Dialog 302: the company selection dialog.
#pragma once

#include "platform/dialog_template.h"

// These ids must differ from one another, from the -1 that plain labels share, and from kIdOk and
// kIdCancel, since all of them sit in one template.
inline constexpr int kCodeDialogCodeEdit = 304;
inline constexpr int kCodeDialogUnused = 101;
inline constexpr int kCodeDialogList = 303;

// Positions count from the dialog's own corner: the list starts at 6, 44 and measures 187 by 82,
// so it ends at 193 of 202 across and 126 of 134 down.
inline const TDialogTemplate kCodeDialogTemplate{
    .Name = "302",
    .Caption = "Chart",
    .FontName = "Helv",
    .FontSize = 8,
    .X = 38,
    .Y = 46,
    .Width = 202,
    .Height = 134,
    .Controls =
        {
            {TControlKind::Static, -1, "&Company Code:", 6, 8, 59, 10},
            {TControlKind::Edit, kCodeDialogCodeEdit, "", 61, 6, 65, 12},
            {TControlKind::Static, kCodeDialogUnused, "", 42, 20, 98, 10},
            {TControlKind::Static, -1, "Code &List:", 6, 32, 64, 10},
            {TControlKind::ListBox, kCodeDialogList, "", 6, 44, 187, 82,
             kStyleSorted | kStyleNotify},
            {TControlKind::DefaultPushButton, kIdOk, "OK", 146, 5, 50, 14},
            {TControlKind::PushButton, kIdCancel, "Cancel", 146, 23, 50, 14},
        },
};
