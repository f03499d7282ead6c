import { startApp } from '@/core/app/start';

startApp();
