// Copies the example programs beside their grammar snapshots (test/examples/NAME.bas.snap),
// so that the snapshot test colours exactly the examples in the tree.
'use strict';

const fs = require('fs');
const path = require('path');

const examples = path.resolve(__dirname, '../../../examples');
const target = path.join(__dirname, 'examples');
fs.mkdirSync(target, { recursive: true });
for (const name of fs.readdirSync(examples)) {
  if (name.toLowerCase().endsWith('.bas')) fs.copyFileSync(path.join(examples, name), path.join(target, name));
}
