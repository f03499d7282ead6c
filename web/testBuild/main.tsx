/**
 * The test build's entry: the product page plus the pages and hooks the
 * browser tests drive. Only the loopback host embeds this build.
 */
import { startApp } from '@/core/app/start';
import { exposeForLoopbackTests } from './testHook';
import { TEST_PAGES } from './testPages';

exposeForLoopbackTests();
startApp(TEST_PAGES);
