/*
 * Holds the program's user-visible texts in a compile-time table of id, Japanese text and English
 * text, and looks them up by id. Find binary-searches the table, so it relies on the entries being
 * in ascending id order; an entry out of place can make ids unfindable even though they are
 * present. LoadString with an explicit language returns that language's text. The one-argument
 * form uses the process language from CLanguage::Current and falls back to Japanese when the
 * English text is missing. StringTableIds lists every id in table order.
 */
#include "app/utility/StringTable.h"

#include <algorithm>
#include <iterator>

namespace VRAX::PortableTivorn {

namespace {

// One row per string id; the text pointers refer to string literals with static storage, so a
// returned string can be built from them at any time.
struct Entry {
    unsigned id;
    const wchar_t* japanese;
    const wchar_t* english; // null where no English text exists yet
};

// Sorted by id.
constexpr Entry kTable[] = {
    {IDS_UNKNOWN_SIZE, L"-", L"-"},
    {IDS_BYTE_UNIT, L"バイト", L"bytes"},
    {IDS_WIZARD_CAPTION, L"復号化", L"Decrypt"},
    {IDS_WIZARD_FINISH, L"作成", L"Create"},
    {IDS_THIS_PC, L"このPC", L"This PC"},
    {IDS_OVERWRITE_HEADLINE, L"既に’%s’ファイルが存在します", L"The file ‘%s’ already exists"},
    {IDS_OVERWRITE_MODIFIED, L"更新日時: %Y年%m月%d日、%H:%M:%S", L"Modified: %Y-%m-%d, %H:%M:%S"},
    {IDS_FILTER_CONTAINER, L"Quelbox3(*.qbox)|*.qbox|すべてのファイル(*.*)|*.*||",
     L"Quelbox3 (*.qbox)|*.qbox|All files (*.*)|*.*||"},
    {IDS_FILTER_KEY_FILE, L"すべてのファイル(*.*)|*.*||", L"All files (*.*)|*.*||"},
    {IDS_SETTINGS_CAPTION, L"設定", L"Settings"},
    {IDS_SETTINGS_PAGE_EXTRACT, L"復号化", L"Decrypt"},
    {IDS_SETTINGS_PAGE_GENERAL, L"全般", L"General"},
    {IDS_SETTINGS_PASSWORD_EMPTY, L"パスワードを入力してください", L"Enter a password"},
    {IDS_SETTINGS_PASSWORD_EMPTY_2, L"\nパスワードは必ず入力してください",
     L"\nA password is required"},
    {IDS_SETTINGS_PASSWORD_MISMATCH, L"確認パスワードが一致しません",
     L"The confirmation does not match the password"},
    {IDS_SETTINGS_PASSWORD_MISMATCH_2, L"\nもう一度入力してください", L"\nPlease enter it again"},
    {IDS_SETTINGS_SAVE_FAILED, L"設定を保存できませんでした", L"The settings could not be saved"},
    {IDS_LIBRARY_ERROR, L"暗号化ライブラリエラー(0x%X)", L"Encryption library error (0x%X)"},
    {IDS_FILE_ACCESS_ERROR, L"ファイルアクセスエラーが発生しました",
     L"A file access error occurred"},
    {IDS_CANCELLED, L"作業を中断しました", L"The work was cancelled"},
    {IDS_VERSION_MISMATCH, L"バージョンが異なるため復号化できません",
     L"Cannot decrypt: the file is of a different version"},
    {IDS_NOT_CONTAINER, L"Quelboxのファイルではありません", L"Not a Quelbox file"},
    {IDS_ANALYSIS_FAILED, L"ファイルの解析に失敗しました", L"The file could not be analysed"},
    {IDS_WRONG_PASSWORD, L"パスワードが違います", L"Wrong password"},
    {IDS_EXTRACT_FAILED, L"復号化に失敗しました", L"Decryption failed"},
    {IDS_NO_CONTAINER, L"復号化するファイルを指定してください", L"Choose the file to decrypt"},
    {IDS_NO_CONTAINER_2, L"\nもう一度入力してください", L"\nPlease enter it again"},
    {IDS_NO_FOLDER, L"フォルダーを指定してください", L"Choose a folder"},
    {IDS_NO_FOLDER_2, L"\nもう一度入力してください", L"\nPlease enter it again"},
    {IDS_KEY_FILE_EMPTY, L"サイズが１バイト以上のファイルを指定してください",
     L"Choose a file of 1 byte or more"},
    {IDS_KEY_FILE_EMPTY_2, L"\nもう一度入力してください", L"\nPlease enter it again"},
    {IDS_WRONG_PIN, L"暗証番号が違います", L"Wrong PIN"},
    {IDS_NO_SECRET, L"パスワードを入力、またはファイルを指定してください",
     L"Enter a password or choose a file"},
    {IDS_PIN_FOUR_DIGITS, L"暗証番号は４桁入力してください", L"Enter the PIN's four digits"},
    {IDS_PIN_FOUR_DIGITS_2, L"\nもう一度入力してください", L"\nPlease enter it again"},
    {IDS_SETTINGS_UNREADABLE, L"設定ファイルを読み込めません。\n設定を破棄して起動しますか？",
     L"The settings file cannot be read.\nDiscard the settings and start?"},
    {IDS_SETTINGS_UNKNOWN_VERSION,
     L"不明なバージョンの設定ファイルです。\n設定を破棄して起動しますか？",
     L"The settings file is of an unknown version.\nDiscard the settings and start?"},
    {IDS_INIT_FAILED, L"Quelboxを初期化できません 0x%X", L"Quelbox cannot be initialised 0x%X"},
    {IDS_APP_TITLE, L"Quelbox3 Tivorn", L"Quelbox3 Tivorn"},
    {IDS_LOCKED_ELSEWHERE, L"ほかのPCで起動中です。起動できません",
     L"Running on another PC. Cannot start"},
    {IDS_CANCEL, L"キャンセル", L"Cancel"},
    {IDS_COMMENT, L"コメント...", L"Comment..."},
    {IDS_PIN_PROMPT, L"宛先指定ロックを解除するには暗証番号が必要です\n暗証番号を入力してください",
     L"A PIN is needed to open this recipient lock\nEnter the PIN"},
    {IDS_OUTPUT_EMPTY_NOTE, L"空白を指定した場合は、デスクトップに出力します",
     L"Left empty, the files go to the desktop"},
    {IDS_LOCATION_SPECIFIED, L"指定したフォルダー", L"This folder"},
    {IDS_LOCATION_ASK, L"復号化時に指定する", L"Ask when decrypting"},
    {IDS_LOCATION_SOURCE, L"元ファイルと同じフォルダー", L"The original file's folder"},
    {IDS_LOCATION_APPLICATION, L"アプリケーションと同じフォルダー", L"The application's folder"},
    {IDS_OPTION_MAKE_FOLDER, L"フォルダーを自動作成する", L"Make a folder automatically"},
    {IDS_OPTION_NO_DOUBLE_FOLDER, L"二重にフォルダーを作成しない",
     L"Do not make a folder inside a folder of the same name"},
    {IDS_OPTION_CONFIRM_OVERWRITE, L"上書きの確認を行う", L"Ask before overwriting"},
    {IDS_OPTION_SKIP_NOT_OLDER, L"更新日時が同じまたは新しい場合は確認しない",
     L"Do not ask when the existing file is as new or newer"},
    {IDS_ANSWER_YES, L"はい(&Y)", L"&Yes"},
    {IDS_ANSWER_YES_ALL, L"全てはい(&A)", L"Yes to &all"},
    {IDS_ANSWER_NO, L"いいえ(&N)", L"&No"},
    {IDS_ANSWER_NO_ALL, L"全ていいえ(&O)", L"N&o to all"},
    {IDS_ITEM_WRITE_FAILED, L"書き出せませんでした", L"cannot be written"},
    {IDS_ITEM_RENAMED, L"名前が長すぎるため次の名前で書き出しました",
     L"name too long for this system, written as"},
    {IDS_ITEMS_RENAMED, L"名前が長すぎるため、次の項目は短い名前で書き出しました:",
     L"Names too long for this system, written under shorter ones:"},
    {IDS_CLI_PASSWORD_FIELD, L"パスワード: ", L"Password: "},
    {IDS_CLI_KEY_FILE_FIELD, L"ファイル (Enter: none): ", L"Key file (Enter: none): "},
    {IDS_CLI_PIN_FIELD, L"暗証番号: ", L"PIN: "},
    {IDS_CLI_PIN_CHOICE, L"番号: ", L"Number: "},
    {IDS_CLI_OUTPUT_FIELD, L"出力先: ", L"Output folder: "},
    {IDS_CLI_OVERWRITE_CHOICES,
     L"はい(Y) / 全てはい(A) / いいえ(N) / 全ていいえ(O) / キャンセル(C): ",
     L"[y]es / yes to [a]ll / [n]o / n[o] to all / [c]ancel: "},
    {IDS_CLI_CERTIFICATES_CHANGED, L"(USB メモリーの証明書が変わりました。どれも一致しません)",
     L"(The certificates on the USB memory changed. None of them matches)"},
    {IDS_CLI_COMMENT_FIELD, L"コメント: ", L"Comment: "},
    {IDS_CLI_OVERWRITE_EXISTING, L"既存のファイル:", L"On disk:"},
    {IDS_CLI_OVERWRITE_ARCHIVED, L"復号化するファイル:", L"In the container:"},
};

// lower_bound finds the first entry whose id is not below the one asked for, and only an equal id
// is a hit. With ids 3, 5 and 8, asking for 5 returns the second entry, asking for 6 lands on 8
// and gives null, and asking for 9 reaches the end and gives null.
const Entry* Find(unsigned id) {
    const auto* it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                                      [](const Entry& e, unsigned v) { return e.id < v; });
    // The end check must come first, because reading the id of the end iterator would go past the
    // table.
    return (it != std::end(kTable) && it->id == id) ? it : nullptr;
}

} // namespace

// An unknown id and a null text both give an empty string, so the result alone does not tell the
// two cases apart.
std::wstring LoadString(unsigned id, LANGUAGE language) {
    const Entry* entry = Find(id);
    if (entry == nullptr) {
        return {};
    }
    // Any value other than LANGUAGE_ENGLISH reads the Japanese column.
    const wchar_t* text = language == LANGUAGE_ENGLISH ? entry->english : entry->japanese;
    return text != nullptr ? std::wstring(text) : std::wstring();
}

// The fallback happens only for an empty result in a language other than Japanese. With English
// current, an id whose English pointer is null returns its Japanese text, while an id missing from
// the table stays empty after both lookups.
std::wstring LoadString(unsigned id) {
    const LANGUAGE language = CLanguage::Current();
    std::wstring text = LoadString(id, language);
    if (text.empty() && language != LANGUAGE_JAPANESE) {
        text = LoadString(id, LANGUAGE_JAPANESE);
    }
    return text;
}

// Copies every id in table order; when the table is in the ascending order Find needs, the list is
// ascending too.
std::vector<unsigned> StringTableIds() {
    std::vector<unsigned> ids;
    // Reserving the table's size up front means the loop below never reallocates.
    ids.reserve(std::size(kTable));
    for (const Entry& entry : kTable) {
        ids.push_back(entry.id);
    }
    return ids;
}

} // namespace VRAX::PortableTivorn
