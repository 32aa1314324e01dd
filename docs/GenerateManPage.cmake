# Fills a man page template: @VERSION@ and @DATE@ (the build date, or SOURCE_DATE_EPOCH for
# reproducible packages). Run with -DIN=template -DOUT=page -DVERSION=x.y.z.
string(TIMESTAMP DATE "%Y-%m-%d" UTC)
file(READ "${IN}" page)
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@DATE@" "${DATE}" page "${page}")
file(WRITE "${OUT}" "${page}")
