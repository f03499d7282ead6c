import type { AreaOperations } from '../../graphql/feature.js';
import { transportModule } from './transportModule.js';

export const operations: AreaOperations = { modules: () => [transportModule()] };
