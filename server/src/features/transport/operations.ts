import type { AreaOperations } from '../../graphql/feature.js';
import { transportModule } from './index.js';

export const operations: AreaOperations = { modules: () => [transportModule()] };
