import type { AreaOperations } from '../../graphql/feature.js';
import { coverModule } from './index.js';

export const operations: AreaOperations = { modules: () => [coverModule()] };
