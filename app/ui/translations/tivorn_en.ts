<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>CSelectColorDialog</name>
    <message>
        <source>色の指定</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>CSettingAuthDialog</name>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>CSettingPortableTivornPropertySheet</name>
    <message>
        <source>適用</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>CSettingPortableTivornPropertySheetExtractPage</name>
    <message>
        <source>出力先</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>復号化時の処理</source>
        <translation>When decrypting</translation>
    </message>
</context>
<context>
    <name>CSettingPortableTivornPropertySheetPasswordPage</name>
    <message>
        <source>設定を開くときにパスワードを求める</source>
        <translation>Ask for a password to open the settings</translation>
    </message>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>パスワード確認</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>トップメニュー</source>
        <translation>Main window</translation>
    </message>
    <message>
        <source>ボタンの色</source>
        <translation>Button colour</translation>
    </message>
</context>
<context>
    <name>UI::CAboutDialog</name>
    <message>
        <source>Quelbox で暗号化されたファイルを受け取るための無償ソフトウェア (Linux 版)</source>
        <translation>Free software for receiving files encrypted with Quelbox (Linux edition)</translation>
    </message>
    <message>
        <source>権利者: Orvekware</source>
        <translation>Rights holder: Orvekware</translation>
    </message>
    <message>
        <source>配布元: Tivorn プロジェクト</source>
        <translation>Distributed by: the Tivorn project</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>UI::CColorButton</name>
    <message>
        <source>赤 %1 緑 %2 青 %3</source>
        <translation>Red %1 green %2 blue %3</translation>
    </message>
</context>
<context>
    <name>UI::CDesktopProgram</name>
    <message>
        <source>このプログラムのフォルダーは、ほかのユーザーも書き換えられます:
%1

このフォルダーのライブラリやプラグインは、プログラムを起動したユーザーの権限で動きます。書き込みを所有者だけに許してください (chmod go-w)。</source>
        <translation>Other users can change this program&apos;s folder:
%1

The libraries and plug-ins in this folder run with the rights of whoever starts the program. Let only the owner write to it (chmod go-w).</translation>
    </message>
</context>
<context>
    <name>UI::CDropEditBrowseCtrl</name>
    <message>
        <source>フォルダーの参照</source>
        <translation>Browse for a folder</translation>
    </message>
    <message>
        <source>ファイルの参照</source>
        <translation>Browse for a file</translation>
    </message>
</context>
<context>
    <name>UI::CExtractAuthPasscodeDlg</name>
    <message>
        <source>証明書</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>暗証番号</source>
        <translation>PIN</translation>
    </message>
    <message>
        <source>暗証番号(&amp;P):</source>
        <translation>&amp;PIN:</translation>
    </message>
</context>
<context>
    <name>UI::CExtractSelectFileDlg</name>
    <message>
        <source>復号化するファイルを指定してしてください</source>
        <translation>Choose the file to decrypt</translation>
    </message>
</context>
<context>
    <name>UI::CExtractSelectOutputPathDlg</name>
    <message>
        <source>出力先フォルダー</source>
        <translation>Output folder</translation>
    </message>
</context>
<context>
    <name>UI::CExtractWizardSheet</name>
    <message>
        <source>&lt; 戻る(&amp;B)</source>
        <translation>&lt; &amp;Back</translation>
    </message>
    <message>
        <source>次へ(&amp;N) &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
</context>
<context>
    <name>UI::CFileListProxyModel</name>
    <message>
        <source>ファイル フォルダー</source>
        <translation>File folder</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>%1 ファイル</source>
        <extracomment>a file&apos;s type by its extension, as in &quot;QBOX ファイル&quot;</extracomment>
        <translation>%1 file</translation>
    </message>
</context>
<context>
    <name>UI::CHostFileDialog</name>
    <message>
        <source>名前が UTF-8 でないため上に表示されない項目</source>
        <translation>Not shown above, as their names are not UTF-8</translation>
    </message>
</context>
<context>
    <name>UI::CPasswordFields</name>
    <message>
        <source>パスワード</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>キーファイル</source>
        <translation>Key file</translation>
    </message>
</context>
</TS>
