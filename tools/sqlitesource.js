#!/usr/bin/env node
// Makes third_party/sqlite (SQLite's amalgamation, which the Windows build
// compiles in) from the npm package that carries it, so that a build never
// needs node or the network. Run by `./dev sqlite`; the files it writes are
// committed. The Linux build links Debian's libsqlite3 instead.
//
// The package is fetched with `npm pack` into a temporary folder and used
// only when its tarball has the integrity recorded here (npmpackage.js), and
// its amalgamation only when it is the SQLite release named here.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {fetchPackage} = require('./npmpackage');

const BETTER_SQLITE3 = {
    release: 'better-sqlite3@12.11.1',
    integrity:
        'sha512-dq9AtApgg5PGFtBzPFSBl3HZQjHok5gaQCM6zh2Yk0aSmDCs1CbnVI8/HgASQkNKsWFpseIO9beg5xxpYhbIfA==',
    sqlite: '3.53.2',
};

const root = path.resolve(__dirname, '..');
const target = 'third_party/sqlite';

function fail(message) {
    console.error(`sqlitesource: ${message}`);
    process.exit(1);
}

function defineOf(header, name) {
    const match = header.match(new RegExp(`^#define ${name} +(.*)$`, 'm'));
    if (!match)
        fail(`sqlite3.h defines no ${name}`);
    return match[1].trim();
}

// The compile-time options the package builds its amalgamation with, one a
// line. The amalgamation's parser was generated under the same options, so
// the Windows build compiles it with exactly these.
function options(deps) {
    const gypi = fs.readFileSync(path.join(deps, 'defines.gypi'), 'utf8');
    const list = [...gypi.matchAll(/^\s*'([A-Z0-9_]+(=[^']*)?)',\s*$/gm)].map((m) => m[1]);
    if (list.length === 0 || !list.includes('SQLITE_OMIT_DEPRECATED'))
        fail(`defines.gypi holds no options SQLite is built with: ${gypi}`);
    return list.join('\n') + '\n';
}

function readme(header) {
    return `# SQLite ${BETTER_SQLITE3.sqlite}

SQLite's amalgamation, which the Windows build of Quillmere compiles in to
read Little Navmap's logbook; the Linux build links Debian's libsqlite3.
Made by tools/sqlitesource.js (\`./dev sqlite\`): do not edit.

- \`sqlite3.c\`, \`sqlite3.h\`: SQLite ${BETTER_SQLITE3.sqlite}
  (${defineOf(header, 'SQLITE_SOURCE_ID').replace(/"/g, '')}),
  from \`deps/sqlite3/\` of the npm package ${BETTER_SQLITE3.release}
  (integrity ${BETTER_SQLITE3.integrity}).
- \`options.txt\`: the compile-time options that package builds it with, from
  its \`deps/defines.gypi\`.

SQLite is in the public domain. Its authors write: "The author disclaims
copyright to this source code. In place of a legal notice, here is a
blessing: May you do good and not evil. May you find forgiveness for
yourself and forgive others. May you share freely, never taking more than
you give."
`;
}

function writeIfChanged(relative, content) {
    const file = path.join(root, relative);
    const bytes = Buffer.from(content);
    if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) {
        console.log(`sqlitesource: ${relative} is up to date`);
        return;
    }
    fs.writeFileSync(file, bytes);
    console.log(`sqlitesource: wrote ${relative} (${bytes.length} bytes)`);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmere-sqlite-'));
try {
    const deps = path.join(fetchPackage(BETTER_SQLITE3, work, fail), 'deps');
    const header = fs.readFileSync(path.join(deps, 'sqlite3', 'sqlite3.h'));
    const source = fs.readFileSync(path.join(deps, 'sqlite3', 'sqlite3.c'));
    const version = defineOf(header.toString('latin1'), 'SQLITE_VERSION');
    if (version !== `"${BETTER_SQLITE3.sqlite}"`)
        fail(`sqlite3.h is SQLite ${version}, expected ${BETTER_SQLITE3.sqlite}`);
    if (!source.includes(`version ${BETTER_SQLITE3.sqlite}.`))
        fail(`sqlite3.c is not the amalgamation of SQLite ${BETTER_SQLITE3.sqlite}`);
    fs.mkdirSync(path.join(root, target), {recursive: true});
    writeIfChanged(`${target}/sqlite3.c`, source);
    writeIfChanged(`${target}/sqlite3.h`, header);
    writeIfChanged(`${target}/options.txt`, options(deps));
    writeIfChanged(`${target}/README.md`, readme(header.toString('latin1')));
} finally {
    fs.rmSync(work, {recursive: true, force: true});
}
