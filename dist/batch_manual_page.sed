# Makes the manual page ravelist.1 of the batch-only package from
# man/ravelist.1. That package ships no window: the lines from
# '.\" window {' to '.\" }' describe the window or its module and are left
# out, and a line '.\" batch: TEXT' (a comment in the page of the package
# with the window) becomes TEXT.
/^\.\\" window {$/,/^\.\\" }$/d
s/^\.\\" batch: //
