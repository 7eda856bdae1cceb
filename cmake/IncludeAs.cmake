# quillmarch_include_as(FOLDER AS ROOT_VAR)
#
# Makes FOLDER's headers includable as "AS/header.h" from ROOT_VAR, a folder
# of the build that holds a link AS to FOLDER and nothing else; the caller
# puts ROOT_VAR on the include path. The repository's root there instead
# would show every other folder's headers too, the generation library's
# internal ones among them.
function(quillmarch_include_as folder as root_var)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include_as)
  get_filename_component(parent ${root}/${as} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${as} SYMBOLIC)
  set(${root_var} ${root} PARENT_SCOPE)
endfunction()
