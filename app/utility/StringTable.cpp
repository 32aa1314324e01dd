#include "app/utility/StringTable.h"

#include <algorithm>
#include <iterator>

namespace VRAX::PortableTivorn {

namespace {

struct Entry {
    unsigned id;
    const wchar_t* text;
};

// Sorted by id.
constexpr Entry kTable[] = {
    {IDS_UNKNOWN_SIZE, L"-"},
    {IDS_BYTE_UNIT, L"バイト"},
    {IDS_WIZARD_CAPTION, L"復号化"},
    {IDS_WIZARD_FINISH, L"作成"},
    {IDS_THIS_PC, L"このPC"},
    {IDS_OVERWRITE_HEADLINE, L"既に’%s’ファイルが存在します"},
    {IDS_OVERWRITE_MODIFIED, L"更新日時: %Y年%m月%d日、%H:%M:%S"},
    {IDS_FILTER_CONTAINER, L"Quelbox3(*.qbox)|*.qbox|すべてのファイル(*.*)|*.*||"},
    {IDS_FILTER_KEY_FILE, L"すべてのファイル(*.*)|*.*||"},
    {IDS_SETTINGS_CAPTION, L"設定"},
    {IDS_SETTINGS_PAGE_EXTRACT, L"復号化"},
    {IDS_SETTINGS_PAGE_GENERAL, L"全般"},
    {IDS_SETTINGS_PASSWORD_EMPTY, L"パスワードを入力してください"},
    {IDS_SETTINGS_PASSWORD_EMPTY_2, L"\nパスワードは必ず入力してください"},
    {IDS_SETTINGS_PASSWORD_MISMATCH, L"確認パスワードが一致しません"},
    {IDS_SETTINGS_PASSWORD_MISMATCH_2, L"\nもう一度入力してください"},
    {IDS_SETTINGS_SAVE_FAILED, L"設定を保存できませんでした"},
    {IDS_LIBRARY_ERROR, L"暗号化ライブラリエラー(0x%X)"},
    {IDS_FILE_ACCESS_ERROR, L"ファイルアクセスエラーが発生しました"},
    {IDS_CANCELLED, L"作業を中断しました"},
    {IDS_VERSION_MISMATCH, L"バージョンが異なるため復号化できません"},
    {IDS_NOT_CONTAINER, L"Quelboxのファイルではありません"},
    {IDS_ANALYSIS_FAILED, L"ファイルの解析に失敗しました"},
    {IDS_WRONG_PASSWORD, L"パスワードが違います"},
    {IDS_EXTRACT_FAILED, L"復号化に失敗しました"},
    {IDS_NO_CONTAINER, L"復号化するファイルを指定してください"},
    {IDS_NO_CONTAINER_2, L"\nもう一度入力してください"},
    {IDS_NO_FOLDER, L"フォルダーを指定してください"},
    {IDS_NO_FOLDER_2, L"\nもう一度入力してください"},
    {IDS_KEY_FILE_EMPTY, L"サイズが１バイト以上のファイルを指定してください"},
    {IDS_KEY_FILE_EMPTY_2, L"\nもう一度入力してください"},
    {IDS_WRONG_PIN, L"暗証番号が違います"},
    {IDS_NO_SECRET, L"パスワードを入力、またはファイルを指定してください"},
    {IDS_PIN_FOUR_DIGITS, L"暗証番号は４桁入力してください"},
    {IDS_PIN_FOUR_DIGITS_2, L"\nもう一度入力してください"},
    {IDS_SETTINGS_UNREADABLE, L"設定ファイルを読み込めません。\n設定を破棄して起動しますか？"},
    {IDS_SETTINGS_UNKNOWN_VERSION,
     L"不明なバージョンの設定ファイルです。\n設定を破棄して起動しますか？"},
    {IDS_INIT_FAILED, L"Quelboxを初期化できません 0x%X"},
    {IDS_APP_TITLE, L"Quelbox3 Tivorn"},
    {IDS_LOCKED_ELSEWHERE, L"ほかのPCで起動中です。起動できません"},
};

} // namespace

std::wstring LoadString(unsigned id) {
    const auto* it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                                      [](const Entry& e, unsigned v) { return e.id < v; });
    return (it != std::end(kTable) && it->id == id) ? std::wstring(it->text) : std::wstring();
}

} // namespace VRAX::PortableTivorn
