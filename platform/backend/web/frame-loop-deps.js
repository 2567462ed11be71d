// The frame loop is the only code that waits on the browser (asyncify instruments main and
// the backend's end of frame, nothing else). A suspending import reached through any other
// path would unwind frames that cannot be resumed, so the ones emscripten makes suspend by
// default return at once here.
mergeInto(LibraryManager.library, {
  // emscripten's fsync waits for IDBFS to copy the whole mount to IndexedDB, mid-frame. The
  // file's bytes are already in memory; the page's sync (saves-pre.js) is asked for once this
  // frame's code has returned to the browser, so that it never lists the folder halfway
  // through a write (a temporary file about to be renamed).
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    if (stream.node.mount.type.syncfs && Module['cadenceSyncSaves']) setTimeout(Module['cadenceSyncSaves'], 0);
    return 0;
  },
});
