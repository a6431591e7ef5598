/*
 * Runs the modal dialog where the user picks a run of the run log to undo, or asks for another
 * backup file. ChooseRun passes a DialogState to DialogBoxParamW. Procedure stores its address in
 * the dialog's DWLP_USER slot at WM_INITDIALOG, Fill builds the list from its rows, and
 * TakeSelected writes the chosen run number back into it. The dialog's end code tells ChooseRun
 * whether to return that choice.
 */
#include "ui/run_list_dialog_win32.h"

#include <commctrl.h>

#include <array>

#include "ui/resource.h"

namespace mf::ui {
namespace {

struct Column {
  const wchar_t* title;
  // Converted to pixels with MapDialogRect when the column is made, so widths follow the dialog's
  // font.
  int width;  // in dialog units
};
constexpr std::array<Column, 5> kColumns{{
    {L"Run", 26},
    {L"Began", 76},
    {L"What", 62},
    {L"State", 110},
    {L"Settings changed", 300},
}};

// Lives on ChooseRun's stack for the whole dialog. The rows are read only while filling, and the
// choice is written only on OK, a double-click or Other file.
struct DialogState {
  const std::vector<RunRow>* rows = nullptr;
  RunChoice choice;
};

void Fill(HWND dialog, const std::vector<RunRow>& rows) {
  const HWND list = GetDlgItem(dialog, IDC_RUN_LIST);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
    RECT width{0, 0, kColumns[static_cast<std::size_t>(i)].width, 0};
    MapDialogRect(dialog, &width);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(kColumns[static_cast<std::size_t>(i)].title);
    column.cx = width.right;
    ListView_InsertColumn(list, i, &column);
  }
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const RunRow& row = rows[static_cast<std::size_t>(i)];
    std::wstring number = std::to_wstring(row.number);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = number.data();
    // The run number rides in the item's lParam, so TakeSelected gets it back without parsing the
    // Run column's text.
    item.lParam = static_cast<LPARAM>(row.number);
    ListView_InsertItem(list, &item);
    for (const auto& [sub, text] : {std::pair{1, &row.time}, std::pair{2, &row.kind},
                                    std::pair{3, &row.state}, std::pair{4, &row.settings}}) {
      ListView_SetItemText(list, i, sub, const_cast<wchar_t*>(text->c_str()));
    }
  }
  if (!rows.empty()) {
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // With no runs there is nothing to choose, so OK is disabled and the focus goes to the
  // other-file button instead of the list.
  EnableWindow(GetDlgItem(dialog, IDOK), rows.empty() ? FALSE : TRUE);
  SetFocus(rows.empty() ? GetDlgItem(dialog, IDC_OTHER_FILE) : list);
}

bool TakeSelected(HWND dialog, DialogState& state) {
  const HWND list = GetDlgItem(dialog, IDC_RUN_LIST);
  const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  // With no selection the dialog stays open, because its callers end it only when this returns
  // true.
  if (selected < 0) return false;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = selected;
  if (!ListView_GetItem(list, &item)) return false;
  state.choice = {RunChoice::Kind::Run, static_cast<std::uint32_t>(item.lParam)};
  return true;
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null for messages that arrive before WM_INITDIALOG stores the pointer, hence the null checks
  // below.
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<DialogState*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      Fill(dialog, *state->rows);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          if (state != nullptr && TakeSelected(dialog, *state)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDC_OTHER_FILE:
          if (state != nullptr) state->choice = {RunChoice::Kind::OtherFile, 0};
          EndDialog(dialog, IDC_OTHER_FILE);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      // A double-click on the list takes the selected run just as OK does.
      if (header->idFrom == IDC_RUN_LIST && header->code == NM_DBLCLK && state != nullptr &&
          TakeSelected(dialog, *state)) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<RunChoice> ChooseRun(HWND owner, const std::vector<RunRow>& rows) {
  DialogState state;
  state.rows = &rows;
  const INT_PTR ended = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_RUNS),
                                        owner, &Procedure, reinterpret_cast<LPARAM>(&state));
  // Cancel, the close box and a failed DialogBoxParamW all end here with nothing; the choice is
  // returned only for OK or Other file.
  if (ended != IDOK && ended != IDC_OTHER_FILE) return std::nullopt;
  return state.choice;
}

}  // namespace mf::ui
