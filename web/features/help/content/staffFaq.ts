import { buildFaq } from './faqSource';
import { account, attendance, duties, offline } from './staff/staffFaqSections';

/** The non-teaching staff's questions, topic by topic. */
export const staffFaq = buildFaq([
  ['attendance', attendance],
  ['duties', duties],
  ['offline', offline],
  ['account', account],
]);
