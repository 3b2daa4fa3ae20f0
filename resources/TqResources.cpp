// The compiled-in icons and style sheet; the resource files themselves are
// generated into this library by the build.
