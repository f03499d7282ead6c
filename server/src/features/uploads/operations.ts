import type { AreaOperations } from '../../graphql/feature.js';
import { signatureModule } from './signatureModule.js';

export const operations: AreaOperations = { modules: () => [signatureModule()] };
