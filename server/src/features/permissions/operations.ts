import type { AreaOperations } from '../../graphql/feature.js';
import { permissionsModule } from './permissionsModule.js';

export const operations: AreaOperations = { modules: () => [permissionsModule()] };
