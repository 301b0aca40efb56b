# Writes INPUT as a byte array into the C++ source OUTPUT (Platform::UI::detail::kGenericTheme).
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(SIZE ${INPUT} size)
file(WRITE ${OUTPUT} "#include <cstddef>\nnamespace Platform::UI::detail {\nextern const char kGenericTheme[];\nextern const std::size_t kGenericThemeSize;\nconst char kGenericTheme[] = {${bytes} 0};\nconst std::size_t kGenericThemeSize = ${size};\n}\n")
