// An npm package fetched with `npm pack` into a folder and unpacked, used
// only when its tarball has the integrity recorded by the caller: a changed
// package must be looked at before anything made from it ships.
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// pkg: {release: 'name@version', integrity: 'sha512-...'}. Returns the
// unpacked package's folder; fail(message) when the integrity differs.
function fetchPackage(pkg, folder, fail) {
    const packed = childProcess.execFileSync(
        'npm', ['pack', '--silent', '--json', '--pack-destination', folder, pkg.release],
        {cwd: folder, encoding: 'utf8'});
    const tarball = path.join(folder, JSON.parse(packed)[0].filename);
    // On the file itself, not on what the registry says of it.
    const integrity = 'sha512-' +
        crypto.createHash('sha512').update(fs.readFileSync(tarball)).digest('base64');
    if (integrity !== pkg.integrity)
        fail(`${pkg.release} has integrity ${integrity}, expected ${pkg.integrity}`);
    const unpacked = path.join(folder, pkg.release.replace(/[@/]/g, '_'));
    fs.mkdirSync(unpacked);
    childProcess.execFileSync('tar', ['-xzf', tarball, '-C', unpacked]);
    return path.join(unpacked, 'package');
}

module.exports = {fetchPackage};
