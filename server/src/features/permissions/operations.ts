import type { AreaOperations } from '../../graphql/feature.js';
import { permissionsModule } from './index.js';

export const operations: AreaOperations = { modules: () => [permissionsModule()] };
