# Writes OUT, a C++ file that holds each page of DIR (PAGES, file names joined by "|") as a string, so
# the server answers them without reading any file.
set(body "// Generated from the game's site pages at build time; edit the pages, not this file.\n")
string(APPEND body "#include \"site_pages.hpp\"\n\nnamespace velmora::server {\n\nconst std::vector<SitePage>& sitePages() {\n")
string(APPEND body "    static const std::vector<SitePage> pages = {\n")
string(REPLACE "|" ";" PAGES "${PAGES}")
foreach(page IN LISTS PAGES)
  file(READ "${DIR}/${page}" text)
  string(APPEND body "        {\"${page}\", R\"velmora_page(${text})velmora_page\"},\n")
endforeach()
string(APPEND body "    };\n    return pages;\n}\n\n}  // namespace velmora::server\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
