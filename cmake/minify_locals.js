// A script of the site without its comments and with the names local to its functions shortened
// (terser's mangle, nothing else: no rewriting of the code, and every top-level name kept, since the page
// clears two of them between sessions and the page's scripts call the runtime and each other by name).
// Rewritten in place.
//   NODE_PATH=/usr/share/nodejs node minify_locals.js FILE   (Debian's node-terser)
'use strict';
const fs = require('fs');
const {minify} = require('terser');

const file = process.argv[2];
minify(fs.readFileSync(file, 'utf8'), {compress: false, mangle: {toplevel: false}, format: {comments: false}})
    .then((result) => fs.writeFileSync(file, result.code))
    .catch((error) => {
      console.error(file + ': ' + error.message);
      process.exit(1);
    });
