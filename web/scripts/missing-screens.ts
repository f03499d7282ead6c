/**
 * Lists the screens the route table names that this build does not have yet.
 *
 *   cd web && npx tsx scripts/missing-screens.ts
 */
import { declaredScreens } from '../core/app/routes/routeDeclarations';
import { isScreenBuilt } from '../core/app/routes/screenRegistry';

const declared = declaredScreens();
const missing = declared.filter((name) => !isScreenBuilt(name));

for (const name of missing) console.log(name);
console.error(`${missing.length} of ${declared.length} screens are not available in this build.`);
