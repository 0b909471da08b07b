# The one-way layers of the source. Each folder of src/ and each tool may
# include only from the folders its row names (and from itself); a page
# never includes another page, and nothing includes the composition root.
#
#   platform -> data -> core -> controls -> shell -> pages -> app
#   tools    -> core (and what core stands on)
#
# core is a row of feature folders; a feature includes only the features
# listed for it, so none reaches sideways into another's insides.
#
# Run with -DSRC=<source root>. A folder missing from the table fails too, so
# a new folder is placed in the layers when it is made.
cmake_minimum_required(VERSION 3.25)
set(platform_allows "")
set(data_allows platform)
set(text_allows data platform)
set(config_allows platform)
set(update_allows data platform)
set(mapdraw_allows data platform)
set(listing_allows text data platform)
set(cardmodel_allows listing text data platform)
set(core text config update mapdraw listing cardmodel)
set(controls_allows ${core} data platform)
set(shell_allows controls ${core} data platform)
set(pages start search results card rubricator cityinfo map settings onebox)
foreach(page ${pages})
    set(${page}_allows shell controls ${core} data platform)
endforeach()
set(app_allows ${pages} shell controls ${core} data platform)
set(tools_allows ${core} data platform)

set(bad "")
file(GLOB folders LIST_DIRECTORIES true ${SRC}/src/*)
file(GLOB toolFolders LIST_DIRECTORIES true ${SRC}/tools/*)
foreach(dir ${folders} ${toolFolders})
    if(NOT IS_DIRECTORY ${dir})
        continue()
    endif()
    get_filename_component(name ${dir} NAME)
    if(dir IN_LIST toolFolders)
        set(allowed ${tools_allows})
    elseif(DEFINED ${name}_allows)
        set(allowed ${${name}_allows})
    else()
        list(APPEND bad "src/${name}: a folder with no place in the layers")
        continue()
    endif()
    file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
    foreach(f ${files})
        file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_-]+/")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_-]+)/.*" "\\1" target "${line}")
            if(dir IN_LIST folders AND target STREQUAL name)
                continue()
            endif()
            if(NOT target IN_LIST allowed)
                file(RELATIVE_PATH rel ${SRC} ${f})
                list(JOIN allowed ", " allowedText)
                list(APPEND bad "${rel}: ${line} (${name} may include: ${allowedText})")
            endif()
        endforeach()
    endforeach()
endforeach()
# The widget-free libraries (-DFILES=<their sources>: platform, data, core and
# each folder's model) include no widgets, wherever their files live: the
# command-line tools use them without QtWidgets. The build refuses a widget
# there too, since none of them links Qt Widgets; this names the line.
foreach(f ${FILES})
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${SRC})
    set(candidates ${abs})
    string(REGEX REPLACE "\\.cpp$" ".h" hdr ${abs})
    if(EXISTS ${hdr})
        list(APPEND candidates ${hdr})
    endif()
    foreach(c ${candidates})
        file(STRINGS ${c} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets|QWidget|QApplication|QMessageBox|QDialog|QLabel|QPushButton|QAbstract[A-Za-z]*View|QScrollBar|QLineEdit)")
        if(lines)
            list(APPEND bad "${c}: ${lines} (a core library file includes widgets)")
        endif()
    endforeach()
endforeach()

if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "includes against the layers:\n${text}")
endif()
