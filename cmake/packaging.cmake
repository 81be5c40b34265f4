# The Debian packages (tools/package.sh): `velmora` (the game and velmora-tool) and `velmora-server`
# (the server as a systemd service), built by CPack's DEB generator from the install rules below.
include(GNUInstallDirs)

set(pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})
string(TIMESTAMP VELMORA_RELEASE_DATE_RFC2822 "%a, %d %b %Y 00:00:00 +0000" UTC)
if(VELMORA_RELEASE_DATE)
  # The release's own date, so the packages' texts do not change from one day's build to the next.
  execute_process(COMMAND date -u -R -d "${VELMORA_RELEASE_DATE}" OUTPUT_VARIABLE VELMORA_RELEASE_DATE_RFC2822
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# Texts that carry the version.
configure_file(${pkg_src}/kr.co.quarvel.velmora.metainfo.xml.in ${pkg_out}/kr.co.quarvel.velmora.metainfo.xml @ONLY)
configure_file(${pkg_src}/changelog.in ${pkg_out}/changelog @ONLY)
foreach(page velmora.6 velmora-tool.6 velmora-server.8)
  configure_file(${pkg_src}/${page} ${pkg_out}/${page} @ONLY)
endforeach()

# Man pages and changelogs are installed compressed, without a time stamp in the gzip header.
set(gz_outputs)
foreach(text velmora.6 velmora-tool.6 velmora-server.8 changelog)
  add_custom_command(OUTPUT ${pkg_out}/${text}.gz
    COMMAND gzip -9n -c ${pkg_out}/${text} > ${pkg_out}/${text}.gz
    DEPENDS ${pkg_out}/${text}
    VERBATIM)
  list(APPEND gz_outputs ${pkg_out}/${text}.gz)
endforeach()

# The desktop icon, drawn at every usual size of the icon theme and as an SVG.
pkg_check_modules(ICON_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(velmora-icons ${pkg_src}/make_icons.cpp)
target_link_libraries(velmora-icons PRIVATE PkgConfig::ICON_CAIRO)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(icon_outputs ${pkg_out}/icons/scalable/velmora.svg)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_outputs ${pkg_out}/icons/${size}x${size}/velmora.png)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND velmora-icons ${pkg_out}/icons ${icon_sizes}
  DEPENDS velmora-icons
  COMMENT "Drawing the desktop icon"
  VERBATIM)
add_custom_target(velmora_package_files ALL DEPENDS ${gz_outputs} ${icon_outputs})

# ---- velmora: the game ----
install(TARGETS velmora RUNTIME DESTINATION games COMPONENT game)
install(TARGETS velmora-tool RUNTIME DESTINATION games COMPONENT game)
# The source assets (layouts, strings) and the generated ones (pictures, sounds) in one folder,
# which the game finds as ../share/velmora beside its program.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora COMPONENT game)
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora COMPONENT game)
# The promotion pictures of the server inside the game.
install(DIRECTORY ${PROJECT_BINARY_DIR}/server/promotion/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/promotion
  COMPONENT game)
install(FILES ${pkg_src}/kr.co.quarvel.velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
install(FILES ${pkg_out}/kr.co.quarvel.velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)
foreach(size IN LISTS icon_sizes)
  install(FILES ${pkg_out}/icons/${size}x${size}/velmora.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
install(FILES ${pkg_out}/icons/scalable/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  COMPONENT game)
install(FILES ${pkg_out}/velmora.6.gz ${pkg_out}/velmora-tool.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
  COMPONENT game)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora
  COMPONENT game)

# ---- velmora-server: the game server as a service ----
install(TARGETS velmora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(DIRECTORY ${PROJECT_BINARY_DIR}/server/promotion/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora-server/pictures
  COMPONENT server)
install(FILES ${pkg_src}/velmora-server.service DESTINATION /lib/systemd/system COMPONENT server)
install(FILES ${pkg_src}/velmora-server.conf ${pkg_src}/config.json DESTINATION /etc/velmora-server
  COMPONENT server)
install(FILES ${pkg_out}/velmora-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz ${PROJECT_SOURCE_DIR}/server/config.example.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora-server COMPONENT server)

# ---- CPack ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora Studio")
set(CPACK_PACKAGE_CONTACT "Velmora Studio <dev@velmora.example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velmora.example.com/")
set(CPACK_PACKAGE_DIRECTORY ${VELMORA_PACKAGE_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SOURCE velmora)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The library dependencies come from dpkg-shlibdeps; the fonts are read by path, not linked.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_COMPONENT_GAME_DESCRIPTION "Texas Hold'em against six computer opponents
A single-player Texas Hold'em game: you take one seat of a seven-seat table
against up to six computer opponents who bet in the house's Korean
vocabulary, with play money of any size shown in Korean myriad units. Seven
rooms of rising stakes, items that change cards, a coffer, a daily gift and
a lucky box; Korean and English texts with spoken bets and hands.

The package also holds velmora-tool, the game's rules on the command line.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velmora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${pkg_src}/server-scripts/postinst ${pkg_src}/server-scripts/prerm ${pkg_src}/server-scripts/postrm
  ${pkg_src}/server-scripts/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "game server of Velmora Hold'em
The online services of the Velmora Hold'em game over HTTP: version check,
promotion list, member report, ranking, referral and backup. The data is
kept in a SQLite file or in a PostgreSQL database that several server
processes can share. The package runs the server as the systemd service
velmora-server under its own user.")

include(CPack)
