// A static file server for the built page, on the loopback address only.
//   node tests/web/serve.mjs DIR PORT   serves DIR until interrupted (PORT 0: any free port)
// The browser test imports Serve to run the same server inside its own process.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

export function Serve(dir, port) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(root, '.' + (name === '/' ? '/jetline.html' : name));
    // Only files inside the page's folder are served.
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  Serve(dir, Number(port)).then(
    (server) => console.log(`Serving http://127.0.0.1:${server.address().port}/jetline.html`),
    (error) => {
      console.error(`[web] cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
