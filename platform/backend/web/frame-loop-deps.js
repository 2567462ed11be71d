// The frame loop is the only code that waits on the browser (asyncify instruments main and
// the backend's end of frame, nothing else). A suspending import reached through any other
// path would unwind frames that cannot be resumed, so the ones emscripten makes suspend by
// default return at once here.
mergeInto(LibraryManager.library, {
  // emscripten's fsync sleeps until the mount's sync calls back. The data folder's mount
  // (saves-pre.js) only asks for its next IndexedDB commit and calls back at once, but a
  // mount that called back later would sleep the frame mid-call; this fsync never waits.
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    var mount = stream.node.mount;
    if (mount.type.syncfs) {
      mount.type.syncfs(mount, false, function (err) {
        if (err) console.warn('cadence: the sync an fsync asked for failed: ' + err);
      });
    }
    return 0;
  },
});
