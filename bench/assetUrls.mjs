// Lets Node load page modules that import assets as addresses (Vite's "?url"): each such import
// answers the asset's path as its address. For benchmarks that run page code outside the browser.
import { register } from 'node:module';

register(
  'data:text/javascript,' +
    encodeURIComponent(`
export async function resolve(specifier, context, next) {
  if (specifier.endsWith('?url')) {
    return { url: 'data:text/javascript,export default ' + encodeURIComponent(JSON.stringify(specifier.slice(0, -4))), shortCircuit: true };
  }
  return next(specifier, context);
}`),
);
